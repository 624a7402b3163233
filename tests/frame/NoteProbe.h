#pragma once
// Notes the notifications of the names it is given (every one of the game's when given none), each
// with its body as it arrived.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "frame/NotiName.h"
#include "platform/mvc/Mediator.h"

namespace testprobe {

class NoteProbe : public mvc::Mediator {
public:
    explicit NoteProbe(std::vector<std::string> names = {})
        : mvc::Mediator("TestNoteProbe" + std::to_string(++sMade)),
          mNames(names.empty() ? std::vector<std::string>(Quendra::NotiName::ALL.begin(), Quendra::NotiName::ALL.end())
                               : std::move(names)) {}

    std::vector<std::string> ListNotificationInterests() const override { return mNames; }
    void HandleNotification(const mvc::Notification& note) override {
        notes.push_back(note.GetName());
        bodies.push_back(note.GetBody());
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(notes.begin(), notes.end(), name)); }
    // The bodies of every notification of that name, in order.
    template <class T>
    std::vector<T> BodiesOf(const std::string& name) const {
        std::vector<T> out;
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i] == name)
                if (auto* b = std::any_cast<T>(&bodies[i])) out.push_back(*b);
        return out;
    }
    void Clear() {
        notes.clear();
        bodies.clear();
    }

    std::vector<std::string> notes;
    std::vector<std::any> bodies;

private:
    static inline int sMade = 0;  // each probe registers under its own name
    std::vector<std::string> mNames;
};

}  // namespace testprobe
