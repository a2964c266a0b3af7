#include "engine/runtime/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

using Surface = Handle<SDL_Surface, SDL_FreeSurface>;

constexpr int kMouseTouchId = 0;

/// The map from world space to a frame of this size, whose y points down: centred, and as large as fits.
Transform fitToFrame(Size screen, int width, int height) {
    const Size frame{static_cast<float>(width), static_cast<float>(height)};
    const float scale = std::min(frame.width / screen.width, frame.height / screen.height);
    return {{scale, 0}, {0, -scale}, frame.centre() + screen.at(-0.5f, 0.5f) * scale};
}

SDL_BlendMode premultiplied() {
    static const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return mode;
}

SDL_Rect wholePixels(const Rect& rect) {
    const auto round = [](float value) { return static_cast<int>(std::lround(value)); };
    return {round(rect.x), round(rect.y), round(rect.maxX()) - round(rect.x),
            round(rect.maxY()) - round(rect.y)};
}

bool hasDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back on drivers that show nothing, which is only right when asked for.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver != "offscreen" && driver != "dummy") || SDL_getenv("SDL_VIDEODRIVER");
}

void requestSurface(const SurfaceAttributes& attributes) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
}

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        default: return std::nullopt;
    }
}

void onKeyboard(const SDL_Event& event) {
    KeyboardTarget* target = director().keyboardFocus();
    if (!target) return;
    if (event.type == SDL_TEXTINPUT) {
        target->onText(event.text.text);
        return;
    }
    const SDL_Keysym key = event.key.keysym;
    if ((key.sym == SDLK_v && (key.mod & KMOD_CTRL)) || (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT))) {
        target->onText(Handle<char, SDL_free>(SDL_GetClipboardText()).get());
    } else if (const std::optional<Key> editingKey = keyOf(key.sym)) {
        target->onKey(*editingKey);
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const SurfaceAttributes& attributes, Size size) {
    // Signals belong to the program that hosts the library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    std::unique_ptr<Window> result(new Window());
    if (!hasDisplay()) {
        logError("there is no display to open a window on; start the game from a desktop, or set DISPLAY");
        return nullptr;
    }
    requestSurface(attributes);
    result->window =
        SDL_CreateWindow(attributes.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (result->window) result->renderer = SDL_CreateRenderer(result->window, -1, SDL_RENDERER_ACCELERATED);
    if (!result->renderer) {
        logError("cannot open a window with OpenGL ES 2: %s", SDL_GetError());
        return nullptr;
    }
    return result;
}

Window::~Window() {
    // The renderer takes its textures with it.
    stillLayers.forget();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void Window::setIcon(const std::string& path) {
    if (const Surface icon{IMG_Load(path.c_str())}) SDL_SetWindowIcon(window, icon.get());
}

// --- Input ---

bool Window::pollEvents(Application& application) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT: onWindowEvent(event.window.event, application); break;
            case SDL_RENDER_TARGETS_RESET:
                stillLayers.forget();
                lostPicture = true;
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL: onMouse(event); break;
            case SDL_KEYDOWN:
            case SDL_TEXTINPUT: onKeyboard(event); break;
            default: break;
        }
    }
    flushMove();
    return true;
}

void Window::onMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // A mouse reports many times a frame, where a touch screen reports once.
        pendingMove = toWorld(event.motion.x, event.motion.y);
        return;
    }
    flushMove();
    if (event.type == SDL_MOUSEWHEEL) {
        director().touches().dispatchWheel(toWorld(event.wheel.mouseX, event.wheel.mouseY),
                                           event.wheel.preciseY - event.wheel.preciseX);
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        const TouchPhase phase = event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
        director().touches().dispatch(phase, kMouseTouchId, toWorld(event.button.x, event.button.y));
    }
}

void Window::flushMove() {
    if (pendingMove) director().touches().dispatch(TouchPhase::Moved, kMouseTouchId, *pendingMove);
    pendingMove.reset();
}

void Window::onWindowEvent(int kind, Application& application) {
    if (kind == SDL_WINDOWEVENT_EXPOSED || kind == SDL_WINDOWEVENT_SIZE_CHANGED ||
        kind == SDL_WINDOWEVENT_SHOWN || kind == SDL_WINDOWEVENT_RESTORED)
        lostPicture = true;
    if (kind == SDL_WINDOWEVENT_MINIMIZED && !std::exchange(minimised, true)) {
        director().touches().cancelAll();
        application.onEnterBackground();
    } else if ((kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_MAXIMIZED) &&
               std::exchange(minimised, false)) {
        application.onEnterForeground();
    }
}

Vec2 Window::toWorld(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const Vec2 pixelCentre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return fitToFrame(visibleSize(), width, height).inverse().apply(pixelCentre);
}

// --- Output ---

void Window::show(const Canvas& canvas) {
    draw(canvas);
    SDL_RenderPresent(renderer);
    lostPicture = false;
}

bool Window::save(const Canvas& canvas, const std::string& path) {
    draw(canvas);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Surface picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
    return picture &&
           SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, picture->pixels, picture->pitch) ==
               0 &&
           IMG_SavePNG(picture.get(), path.c_str()) == 0;
}

void Window::draw(const Canvas& canvas) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Transform toPixels = fitToFrame(canvas.screen(), width, height);
    pixelPositions.clear();
    for (const Canvas::Vertex& vertex : canvas.vertices())
        pixelPositions.push_back(toPixels.apply(vertex.position));

    for (const Canvas::Batch& batch : canvas.batches()) {
        if (batch.texture) batch.texture->prepare();
    }

    const std::span visible = std::span(canvas.batches()).subspan(firstVisibleBatch(canvas));
    const auto drawOne = [&](const Canvas::Batch& batch) { drawBatch(canvas, batch, toPixels); };
    SDL_SetRenderDrawBlendMode(renderer, premultiplied());
    if (stillLayers.prepare(renderer, canvas, visible,
                            {static_cast<float>(width), static_cast<float>(height)}, drawOne)) {
        stillLayers.copy(renderer);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (const std::size_t position : stillLayers.rest())
        drawOne(visible[position]);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Window::drawBatch(const Canvas& canvas, const Canvas::Batch& batch, const Transform& toPixels) {
    SDL_Texture* texture = batch.texture ? batch.texture->upload(renderer) : nullptr;
    const SDL_Rect clip = wholePixels(toPixels.apply(batch.clip));
    if ((batch.texture && !texture) || SDL_RectEmpty(&clip)) return;
    if (texture)
        SDL_SetTextureBlendMode(texture, hidesBackdrop(batch) ? SDL_BLENDMODE_NONE : premultiplied());
    SDL_RenderSetClipRect(renderer, &clip);

    const Canvas::Vertex& first = canvas.vertices()[batch.firstVertex];
    SDL_RenderGeometryRaw(renderer, texture, &pixelPositions[batch.firstVertex].x, sizeof(Vec2),
                          reinterpret_cast<const SDL_Color*>(&first.color), sizeof first, &first.uv.x,
                          sizeof first, static_cast<int>(batch.vertexCount), nullptr, 0, 0);
}

// Popups pile whole screens on each other, and without a graphics card each costs milliseconds.
std::size_t Window::firstVisibleBatch(const Canvas& canvas) {
    for (std::size_t index = canvas.batches().size(); index-- > 0;) {
        const Canvas::Batch& batch = canvas.batches()[index];
        if (batch.coversScreen && hidesBackdrop(batch)) return index;
    }
    return 0;
}

bool Window::hidesBackdrop(const Canvas::Batch& batch) {
    return !batch.translucent && batch.texture && batch.texture->upload(renderer) && batch.texture->opaque;
}

}  // namespace engine
