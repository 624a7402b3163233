/*
 * Checks that the singleton base builds its object on the first Instance() call, once even under
 * concurrent first use, and refuses classes whose constructor is public, takes arguments or is out
 * of its reach. A counting class reports construction, the create hook and Init through counters
 * that the fixture zeroes before each test. The expected counts of 1 hold only if no instance is
 * left over from an earlier test.
 */
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "FrameFixture.h"
#include "frame/Singleton.h"

using Quendra::Singleton;

namespace {

// Atomic because the constructor and the create hook may run on any of the threads in the
// concurrent test.
std::atomic<int> gConstructed{0};
std::atomic<int> gCreated{0};
std::atomic<int> gInits{0};

class CountingManager : public Singleton<CountingManager> {
public:
    void Init() override { ++gInits; }
    void OnSingletonCreate() override { ++gCreated; }
    int value = 7;

private:
    friend class Singleton<CountingManager>;
    CountingManager() { ++gConstructed; }
};

// Public constructor: anyone could make a second one.
class PublicCtorManager : public Singleton<PublicCtorManager> {
public:
    PublicCtorManager() = default;
};

// Only a constructor with arguments.
class NoDefaultCtorManager : public Singleton<NoDefaultCtorManager> {
    friend class Singleton<NoDefaultCtorManager>;
    explicit NoDefaultCtorManager(int) {}
};

// A private constructor its base cannot reach.
class UnreachableCtorManager : public Singleton<UnreachableCtorManager> {
    // Without a friend declaration the base cannot call this constructor, so the class must fail
    // just like one that has none.
    UnreachableCtorManager() = default;
};

class SingletonTest : public FrameTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so nothing it may construct shows up in the counts.
        FrameTest::SetUp();
        gConstructed = 0;
        gCreated = 0;
        gInits = 0;
    }
};

}  // namespace

TEST_F(SingletonTest, MadeOnceOnFirstUseWithoutInit) {
    CountingManager* a = CountingManager::Instance();
    CountingManager* b = CountingManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(gConstructed, 1);
    EXPECT_EQ(gCreated, 1);
    EXPECT_EQ(gInits, 0);  // Init is the start-up chain's call
    a->Init();
    EXPECT_EQ(gInits, 1);
}

TEST_F(SingletonTest, ConcurrentFirstUseMakesOneInstance) {
    std::vector<std::thread> threads;
    std::vector<CountingManager*> seen(8, nullptr);
    // The index is captured by value because the loop changes it. Each thread writes its own
    // element of a vector already sized to 8, so the writes need no lock.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = CountingManager::Instance(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(gConstructed, 1);
    EXPECT_EQ(gCreated, 1);
}

TEST_F(SingletonTest, ClassesWithoutNonPublicParameterlessConstructorFail) {
    struct Case {
        std::function<void()> get;
        std::string className;
    };
    const std::vector<Case> cases = {
        {[] { PublicCtorManager::Instance(); }, "PublicCtorManager"},
        {[] { NoDefaultCtorManager::Instance(); }, "NoDefaultCtorManager"},
        {[] { UnreachableCtorManager::Instance(); }, "UnreachableCtorManager"},
    };
    for (const auto& c : cases) {
        try {
            c.get();
            ADD_FAILURE() << c.className << " was made";
        } catch (const std::exception& e) {
            const std::string msg = e.what();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(msg.rfind("Non-Public Constructor() not found! in ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.className), std::string::npos) << msg;
        }
        // The lock was released and nothing was stored: a second try fails the same way, not by deadlock.
        EXPECT_THROW(c.get(), std::logic_error);
    }
}

TEST_F(SingletonTest, FailureNamesTheFullClassName) {
    try {
        PublicCtorManager::Instance();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Non-Public Constructor() not found! in (anonymous namespace)::PublicCtorManager");
    }
}

TEST_F(SingletonTest, TeardownForTestsStartsFromNothing) {
    CountingManager* first = CountingManager::Instance();
    // 99 marks the first object. Comparing pointers would prove little, since a new object may get
    // the old address.
    first->value = 99;
    Quendra::SingletonRegistry::ResetAllForTests();
    CountingManager* second = CountingManager::Instance();
    EXPECT_EQ(second->value, 7);
    EXPECT_EQ(gConstructed, 2);
    EXPECT_EQ(gCreated, 2);
}
