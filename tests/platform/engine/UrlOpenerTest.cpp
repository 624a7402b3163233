// The link opener: only plain web and mail links reach the desktop; without an opener they are recorded.
#include <gtest/gtest.h>

#include "platform/engine/UrlOpener.h"

namespace {

// The handler and the recorded links are static, so they are cleared on both sides of a test;
// otherwise a handler could outlive the locals it captured.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        engine::UrlOpener::SetHandler(nullptr);
        engine::UrlOpener::ClearRecorded();
    }
};

TEST_F(UrlOpenerTest, OnlyPlainWebAndMailLinksPass) {
    // The scheme is matched without regard to case, but something must follow it. Spaces, control
    // characters and leading characters are refused. The link with a zero byte is built with its
    // length, 20 characters plus the zero and the "a", because a plain literal would end at the
    // zero.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"mailto:help@example.com?subject=Hi%20there", true},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\ta", false},
        {"https://example.com/\na", false},
        {std::string("https://example.com/\0a", 22), false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
        {"--help", false},
        {" https://example.com", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(engine::UrlOpener::IsSafeUrl(url), ok) << url;
        // With no handler installed, Open returns true for an accepted link and records it.
        EXPECT_EQ(engine::UrlOpener::Open(url), ok) << url;
    }
    // Only the three accepted links were recorded, in the order they were opened.
    ASSERT_EQ(engine::UrlOpener::Recorded().size(), 3u);
    EXPECT_EQ(engine::UrlOpener::Recorded()[0], "https://example.com/privacy");
}

TEST_F(UrlOpenerTest, AnInstalledOpenerGetsTheLinkInsteadOfTheRecorder) {
    std::vector<std::string> opened;
    bool answer = true;
    // Captures by reference, so changing answer later changes what the opener returns.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return answer;
    });
    EXPECT_TRUE(engine::UrlOpener::HasHandler());
    EXPECT_TRUE(engine::UrlOpener::Open("https://example.com"));
    // Refused before the opener is asked, as the list of opened links below shows.
    EXPECT_FALSE(engine::UrlOpener::Open("file:///x"));
    answer = false;
    testing::internal::CaptureStderr();
    // The opener does get this link but returns false; Open passes that on, logs it and does not
    // fall back to recording.
    EXPECT_FALSE(engine::UrlOpener::Open("https://example.com/2"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not open"), std::string::npos);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com", "https://example.com/2"}));
    EXPECT_TRUE(engine::UrlOpener::Recorded().empty());
    // Removing the handler brings the recording back.
    engine::UrlOpener::SetHandler(nullptr);
    EXPECT_TRUE(engine::UrlOpener::Open("https://example.com/3"));
    EXPECT_EQ(engine::UrlOpener::Recorded().size(), 1u);
}

}  // namespace
