/*
 * Shows a smoothed frame rate and mirrors the developer console into a panel. Each update takes a
 * sample, rewrites the label, then redraws the console if its revision has changed.
 */
#include "FPS.h"

#include <cmath>

#include "platform/engine/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra {

namespace {
constexpr std::size_t kShownLines = 24;
}

void FPS::Awake() {
    if (label) {
        label->alignment = mStyle.alignment;
        label->fontSize = mStyle.fontSize;
        label->SetColor(mStyle.color);
        label->SetText(Reading());
    }
    if (toggle) toggle->onClick.Connect([] { engine::DevConsole::Toggle(); });
    ShowConsole();
}

// Moves a tenth of the way to the new time: from 0.0167 s, a frame of 0.0333 s gives about 0.0183,
// which reads as 55.
void FPS::Sample(double frameTime) { deltaTime += (static_cast<float>(frameTime) - deltaTime) * SMOOTHING; }

std::string FPS::Reading() const {
    const long long rate = deltaTime > 0 ? std::llround(1.0 / deltaTime) : 0;
    return "   FPS: " + std::to_string(rate);
}

void FPS::Update() {
    Sample(engine::Engine::Current().time().deltaTime);
    if (label) label->SetText(Reading());
    ShowConsole();
}

void FPS::ShowConsole() {
    const std::uint64_t revision = engine::DevConsole::Revision();
    // The stored revision starts at the largest value, so the first call normally draws.
    if (revision == mShownRevision) return;
    mShownRevision = revision;
    if (console) console->SetActive(engine::DevConsole::IsOpen());
    if (!consoleText) return;
    // The newest lines that fit the panel.
    const auto& lines = engine::DevConsole::Lines();
    std::string text;
    // Comparing first keeps the unsigned subtraction from wrapping: 30 lines start at index 6, 10
    // lines at 0.
    for (std::size_t i = lines.size() > kShownLines ? lines.size() - kShownLines : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    consoleText->SetText(text);
}

void FPS::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<FPS>("FPS")
        .Field("label", &FPS::label)
        .Field("toggle", &FPS::toggle)
        .Field("console", &FPS::console)
        .Field("consoleText", &FPS::consoleText);
}

}  // namespace Quendra
