#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Quendra::UI {

class UIWindowBase;

// The argument array every window callback and refresh carries.
using UIObjs = std::vector<std::any>;

// A chain of callbacks run in the order they were chained. Copies share their entries, so a copy
// removes what the original added. An exception thrown by one entry stops the rest of the chain and
// reaches the caller, who decides what to log.
class UICallBack {
public:
    using Fn = std::function<void(UIWindowBase*, const UIObjs&)>;

    UICallBack() = default;
    UICallBack(std::nullptr_t) {}  // NOLINT: "no callback"
    template <class F>
        requires(std::is_invocable_v<F&, UIWindowBase*, const UIObjs&> &&
                 !std::is_same_v<std::decay_t<F>, UICallBack> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    UICallBack(F f) {  // NOLINT: a lambda is a one-entry chain
        mList.push_back(std::make_shared<const Fn>(std::move(f)));
    }

    explicit operator bool() const { return !mList.empty(); }
    std::size_t Count() const { return mList.size(); }

    // Runs every entry in order, from a snapshot.
    void operator()(UIWindowBase* ui, const UIObjs& objs) const {
        auto snapshot = mList;
        for (auto& f : snapshot)
            if (*f) (*f)(ui, objs);
    }

    // Appends other's entries.
    UICallBack& operator+=(const UICallBack& other) {
        mList.insert(mList.end(), other.mList.begin(), other.mList.end());
        return *this;
    }
    friend UICallBack operator+(UICallBack a, const UICallBack& b) { return a += b; }
    // Removes the last run of other's entries; false when this chain does not hold it.
    bool Remove(const UICallBack& other);

    bool operator==(const UICallBack& o) const { return mList == o.mList; }

private:
    std::vector<std::shared_ptr<const Fn>> mList;
};

// Handed to a window's enter and exit animation; the window calls it once the animation has ended.
using UIAnimCallBack = std::function<void(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs)>;

}  // namespace Quendra::UI
