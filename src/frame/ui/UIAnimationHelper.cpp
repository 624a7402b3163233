/*
 * Formats and parses grouped whole numbers and rolls a text from one number to another.
 * TextRollAnim reads the starting number back out of the label with ParseN0 and writes each step
 * with FormatN0, so the two must agree on the format. Sequences and roll targets are kept in two
 * maps keyed by the instance id of the text's object.
 */
#include "UIAnimationHelper.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace Quendra::UI {

std::string UIAnimationHelper::FormatN0(std::int64_t value) {
    bool negative = value < 0;
    // Through unsigned, so the most negative value formats too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one at i = 1 (six left) and i = 4 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Commas may not lead, trail or stand side by side, but group length is not checked, so "1,2"
// reads as 12. On failure out is left untouched.
bool UIAnimationHelper::ParseN0(const std::string& text, std::int64_t& out) {
    auto b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    auto e = text.find_last_not_of(" \t\r\n");
    std::string s = text.substr(b, e - b + 1);
    bool negative = false;
    std::size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size() || s[i] == ',' || s.back() == ',') return false;
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == ',') {
            if (s[i - 1] == ',') return false;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    }
    out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

tween::Sequence UIAnimationHelper::GetSeq(std::int64_t instanceId) {
    auto it = mSeqDict.find(instanceId);
    // An inactive sequence is replaced under the same id, so the map holds one per object.
    if (it != mSeqDict.end() && it->second.IsActive()) return it->second;
    tween::Sequence seq = tween::Sequence::Create();
    seq.SetAutoKill(false);
    mSeqDict[instanceId] = seq;
    return seq;
}

tween::Tween UIAnimationHelper::TextRollAnim(engine::Text* text, std::int64_t newNum, float dur,
                                             const std::string& prefix) {
    if (engine::IsNull(text)) return {};
    const std::int64_t id = text->gameObject()->GetInstanceID();
    tween::Sequence seq = GetSeq(id);

    std::int64_t from = 0;
    auto roll = mRolls.find(id);
    // With a roll from 1,200 to 1,500 under way, a further 50 starts at 1,500 and ends at 1,550,
    // whatever the label shows now.
    if (roll != mRolls.end() && !seq.IsComplete() && seq.IsActive()) {
        // A roll is still under way: the label shows a number on the way, not the score.
        from = roll->second.endValue;
    } else {
        std::string shown = text->text;
        // The empty check matters: find("") succeeds at once on every pass, so the loop would not
        // end.
        if (!prefix.empty())
            for (auto at = shown.find(prefix); at != std::string::npos; at = shown.find(prefix)) shown.erase(at, prefix.size());
        if (!ParseN0(shown, from)) return {};
    }
    const std::int64_t to = from + newNum;

    // The tween can outlive the label, so the setter holds it weakly and does nothing once it is
    // gone.
    engine::Weak<engine::Text> weak(text);
    const float start = static_cast<float>(from);
    tween::Tween t = tween::To([start] { return start; },
                               [weak, prefix, to](float v) {
                                   if (!weak) return;
                                   // Floats lose whole numbers past 2^24; the end is written exactly.
                                   std::int64_t shown = v == static_cast<float>(to)
                                                            ? to
                                                            : static_cast<std::int64_t>(std::floor(static_cast<double>(v)));
                                   weak->SetText(prefix + FormatN0(shown));
                               },
                               static_cast<float>(to), dur)
                         .SetTarget(text);
    seq.Append(t);
    // Remembered as the start of the next roll, should that come before this one ends.
    mRolls[id] = Roll{to};
    return t;
}

}  // namespace Quendra::UI
