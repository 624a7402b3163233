#include "SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FrameRenderer.h"
#include "MixerAudio.h"
#include "SceneRenderer.h"
#include "SdlHandles.h"
#include "SdlInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/FrameCapture.h"
#include "platform/engine/UrlOpener.h"
#include "platform/engine/ui/Audio.h"

namespace backend {

namespace {
constexpr int kRefW = 1080, kRefH = 1920;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

struct SdlBackend::Impl {
    SdlOptions opt;
    bool videoUp = false, started = false, ownsUrlOpener = false;
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr frameTexture;
    int textureW = 0, textureH = 0;
    FrameRenderer frame;
    SceneRenderer scene;
    InputMapper input;
    std::shared_ptr<MixerAudio> audio;
    engine::Engine* eng = nullptr;
    engine::Signal<bool>::Id pauseSlot = 0;
    long long presented = 0;
    // The window's picture was lost or the texture is new: the next frame goes up whole.
    bool presentAll = true;

    void UpdateViewport(engine::Engine& e);
    bool OpenWindow();
};

bool SdlBackend::Impl::OpenWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool virtualDisplay = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    int w = opt.width, h = opt.height;
    if (w <= 0 || h <= 0) {
        w = kRefW;
        h = kRefH;
        SDL_Rect usable;
        // A real desktop: the portrait canvas scaled to fit, with room for the title bar and panels.
        if (!virtualDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            float s = std::min({1.0f, 0.92f * usable.h / kRefH, 0.92f * usable.w / kRefW});
            w = std::max(180, static_cast<int>(std::lround(kRefW * s)));
            h = std::max(320, static_cast<int>(std::lround(kRefH * s)));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opt.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window.reset(SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!window) {
        engine::LogError("quendra: cannot open a window (", SDL_GetError(),
                         "). No display? Start with --headless to run without one.");
        return false;
    }
    SDL_SetWindowMinimumSize(window.get(), 180, 320);
    // Frames are composed in memory, so the window's renderer only copies one picture; any renderer serves.
    // Without a real display, the software renderer draws straight into SDL's own framebuffer; letting SDL
    // back that framebuffer with a GL texture would load Mesa for nothing.
    if (virtualDisplay) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer.reset(SDL_CreateRenderer(window.get(), -1, rflags));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        engine::LogError("quendra: cannot draw into the window: ", SDL_GetError());
        window.reset();
        return false;
    }
    return true;
}

void SdlBackend::Impl::UpdateViewport(engine::Engine& e) {
    Viewport v;
    if (renderer) {
        int ow = 0, oh = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer.get(), &ow, &oh);
        SDL_GetWindowSize(window.get(), &ww, &wh);
        v = FitViewport(ow, oh, ww, wh, kRefW, kRefH);
    } else {
        // No window: the frame is the engine's screen as set.
        v.w = v.outputW = std::max(1, e.screen().width);
        v.h = v.outputH = std::max(1, e.screen().height);
    }
    input.SetViewport(v);
    engine::Screen& s = e.screen();
    s.width = v.w;
    s.height = v.h;
    s.safeArea = {0, 0, static_cast<float>(v.w), static_cast<float>(v.h)};
    float ddpi = 0;
    if (window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.get()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        s.dpi = ddpi * v.pixelsPerPointY;
    frame.Resize(v.w, v.h);
}

SdlBackend::SdlBackend(SdlOptions options) : m(std::make_unique<Impl>()) { m->opt = std::move(options); }

SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(engine::Engine& eng) {
    if (m->started) return true;
    m->eng = &eng;
    if (m->opt.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    bool videoOk = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (m->opt.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a later window picks its own driver
    if (videoOk) {
        m->videoUp = true;
    } else if (!m->opt.offscreen) {
        bool noDisplay = !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
        engine::LogError("quendra: no display available (SDL: ", SDL_GetError(), ")", noDisplay ? ", DISPLAY is not set" : "",
                         ". Start with --headless to run without a window.");
        return false;
    } else {
        // Frames are drawn in memory all the same; only window events are missing.
        engine::LogWarning("SDL offscreen video unavailable (", SDL_GetError(), "); drawing frames without it");
    }
    if (!m->opt.offscreen && !m->OpenWindow()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m->videoUp = false;
        return false;
    }
    if (m->opt.offscreen && (eng.screen().width <= 0 || eng.screen().height <= 0)) {
        eng.screen().width = kRefW;
        eng.screen().height = kRefH;
    }
    if (!m->frame.Init(std::max(1, eng.screen().width), std::max(1, eng.screen().height))) {
        Shutdown();
        return false;
    }
    m->UpdateViewport(eng);
    SceneRenderer::InstallTextMeasurer(m->frame.text());

    if (m->opt.audio) {
        auto audio = std::make_shared<MixerAudio>();
        if (audio->Open()) {
            m->audio = audio;
            engine::Audio::SetDevice(audio);
            MixerAudio* raw = audio.get();
            m->pauseSlot = eng.OnPause().Connect([raw](bool paused) { raw->PauseAll(paused); });
        }
    }
    // Links go to the desktop's browser or mail program only from a real window.
    if (!m->opt.offscreen) {
        engine::UrlOpener::SetHandler([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            engine::LogError("open link: SDL: ", SDL_GetError());
            return false;
        });
        m->ownsUrlOpener = true;
    }
    // Pictures of the frame for the game: the scene as drawn, whatever the camera (the canvases fill the screen).
    SdlBackend* self = this;
    engine::FrameCapture::SetHandler([self](engine::Camera*, int& w, int& h, std::vector<std::uint8_t>& rgb) {
        if (!self->m->started || !self->m->eng) return false;
        self->DrawFrame(*self->m->eng);
        FrameRenderer& f = self->m->frame;
        w = f.width();
        h = f.height();
        rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        std::size_t i = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = f.PixelAt(x, y);
                rgb[i++] = static_cast<std::uint8_t>(px >> 16);
                rgb[i++] = static_cast<std::uint8_t>(px >> 8);
                rgb[i++] = static_cast<std::uint8_t>(px);
            }
        return true;
    });
    m->started = true;
    return true;
}

void SdlBackend::PumpEvents(engine::Engine& eng) {
    if (!m->videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            if (m->window) m->UpdateViewport(eng);
            m->presentAll = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
             e.window.event == SDL_WINDOWEVENT_SHOWN))
            m->presentAll = true;
        m->input.Handle(e, eng);
    }
    m->input.Flush(eng);
}

void SdlBackend::DrawFrame(engine::Engine& eng) {
    if (!m->started) return;
    engine::Screen& s = eng.screen();
    if (!m->window && (s.width != m->frame.width() || s.height != m->frame.height()))
        m->frame.Resize(std::max(1, s.width), std::max(1, s.height));
    m->scene.Draw(eng, m->frame);
}

void SdlBackend::Present(engine::Engine& eng) {
    // Without a window, frames are drawn only when a picture of one is asked for.
    if (!m->started || !m->renderer) return;
    // A minimised window shows nothing: keep the frame as it was.
    if (SDL_GetWindowFlags(m->window.get()) & SDL_WINDOW_MINIMIZED) return;
    DrawFrame(eng);
    SDL_Surface* surf = m->frame.surface();
    const Viewport& v = m->input.viewport();
    if (!m->frameTexture || m->textureW != surf->w || m->textureH != surf->h) {
        m->frameTexture.reset(SDL_CreateTexture(m->renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surf->w, surf->h));
        m->textureW = surf->w;
        m->textureH = surf->h;
        if (!m->frameTexture) {
            engine::LogError("present: cannot make a ", surf->w, "x", surf->h, " texture: ", SDL_GetError());
            return;
        }
        m->presentAll = true;
    }
    // A frame that changed nothing is not uploaded or presented: an idle screen costs almost nothing.
    const auto rows = m->frame.ChangedRows();
    if (!rows && !m->presentAll) return;
    if (m->presentAll) {
        SDL_UpdateTexture(m->frameTexture.get(), nullptr, surf->pixels, surf->pitch);
    } else {
        SDL_Rect changed{0, rows->first, surf->w, rows->second - rows->first};
        SDL_UpdateTexture(m->frameTexture.get(), &changed,
                          static_cast<const std::uint8_t*>(surf->pixels) + static_cast<std::ptrdiff_t>(rows->first) * surf->pitch,
                          surf->pitch);
    }
    m->presentAll = false;
    SDL_SetRenderDrawColor(m->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(m->renderer.get());
    SDL_Rect dst{v.x, v.y, v.w, v.h};
    SDL_RenderCopy(m->renderer.get(), m->frameTexture.get(), nullptr, &dst);
    SDL_RenderPresent(m->renderer.get());
    ++m->presented;
}

bool SdlBackend::Screenshot(engine::Engine& eng, const std::string& pngPath) {
    if (!m->started) {
        engine::LogError("screenshot: the SDL backend is not running; no picture written to ", pngPath);
        return false;
    }
    DrawFrame(eng);
    return m->frame.SavePng(pngPath);
}

bool SdlBackend::RealTime() const { return !m->opt.offscreen; }

void SdlBackend::Shutdown() {
    if (!m) return;
    if (m->started) SceneRenderer::RemoveTextMeasurer();
    if (m->ownsUrlOpener) engine::UrlOpener::SetHandler(nullptr);
    if (m->started) engine::FrameCapture::SetHandler(nullptr);
    m->ownsUrlOpener = false;
    if (m->audio) {
        // Only an engine that is still the current one is touched; a finished one took its slots with it.
        if (m->eng && engine::Engine::HasCurrent() && &engine::Engine::Current() == m->eng) {
            m->eng->OnPause().Disconnect(m->pauseSlot);
            // Hand the engine back its silent device when it still has ours.
            if (engine::Audio::DevicePtr().get() == m->audio.get()) engine::Audio::SetDevice(nullptr);
        }
        m->audio.reset();
    }
    m->frameTexture.reset();
    m->renderer.reset();
    m->window.reset();
    if (m->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m->videoUp = false;
    m->started = false;
}

FrameRenderer* SdlBackend::frame() { return m->started ? &m->frame : nullptr; }
MixerAudio* SdlBackend::audio() { return m->audio.get(); }

std::string SdlBackend::videoDriver() const {
    const char* d = m->videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

unsigned SdlBackend::windowId() const { return m->window ? SDL_GetWindowID(m->window.get()) : 0; }

long long SdlBackend::presentedFrames() const { return m->presented; }

std::unique_ptr<Backend> CreateSdlBackend(SdlOptions options) { return std::make_unique<SdlBackend>(std::move(options)); }

std::unique_ptr<Backend> CreateSdlBackendFor(bool offscreen) {
    SdlOptions o;
    o.offscreen = offscreen;
    // A headless run stays silent and fast: its sounds go to the engine's recording device.
    o.audio = !offscreen;
    return CreateSdlBackend(o);
}

}  // namespace backend
