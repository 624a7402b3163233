#pragma once

// Reserved for the platform's tracking log; empty.
class PlatformTrackingLog {};
