#pragma once
#include <functional>
#include <memory>
#include <string>

namespace review {

// What a review-flow request hands back; needed to launch the flow.
struct ReviewInfo {
    int requestNumber = 0;
};

// The store's in-app review on a desktop, which has none: requests and launches are answered on a
// later frame, as a store would, and recorded; a launch writes one line saying what a phone would
// show. Tests set failures. Main thread only.
class ReviewService {
public:
    using RequestCallback = std::function<void(std::shared_ptr<ReviewInfo> info, const std::string& error)>;
    using LaunchCallback = std::function<void(const std::string& error)>;

    // Answers review information, or none and an error, on a later frame.
    static void RequestReviewFlow(RequestCallback done);
    // Answers an empty error on success, on a later frame.
    static void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchCallback done);

    static int Requests();
    static int Launches();
    static void SetFailuresForTesting(bool failRequest, bool failLaunch);
    static void ResetForTesting();
};

}  // namespace review
