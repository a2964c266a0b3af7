/*
 * Opens the SDL window, turns its events into touches, keys and calls on the application, and
 * draws canvases into it. Input runs through pollEvents(), which holds back mouse moves and sends
 * the last one before any other mouse event and at the end. Output runs through show(), which has
 * draw() repair the changed regions or draw everything, then sends the result to the display. Two
 * flags decide between these: `pictureKept` says that the back buffer still holds the last frame
 * shown, and `lostPicture` that the screen needs a whole one. Both save() and a reset of the
 * render targets therefore clear `pictureKept`.
 */
#include "engine/runtime/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

using Surface = Handle<SDL_Surface, SDL_FreeSurface>;

// The mouse acts as a single finger, so its moves, presses and releases all carry this one id.
constexpr int kMouseTouchId = 0;

/// The map from world space to a frame of this size, whose y points down: centred, and as large as fits.
Transform fitToFrame(Size screen, int width, int height) {
    const Size frame{static_cast<float>(width), static_cast<float>(height)};
    // A world of 400 by 800 in a frame of 800 by 1200 gets the smaller of 2 and 1.5. It is then
    // 600 pixels wide, with 100 left free on either side; world (0, 0) lands at (100, 1200), the
    // bottom left, and a world y of 800 at pixel y 0. Neither side of `screen` may be zero.
    const float scale = std::min(frame.width / screen.width, frame.height / screen.height);
    return {{scale, 0}, {0, -scale}, frame.centre() + screen.at(-0.5f, 0.5f) * scale};
}

SDL_BlendMode premultiplied() {
    // Colours must already be multiplied by their alpha. Half-transparent red, held as (0.5, 0, 0,
    // 0.5), over white gives (1, 0.5, 0.5).
    static const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return mode;
}

// Rounds the edges and not the size, so rectangles that share an edge still share it in pixels.
// From 10.4 to 20.6 becomes 10 to 21, 11 wide, though the width of 10.2 alone would round to 10.
SDL_Rect wholePixels(const Rect& rect) {
    const auto round = [](float value) { return static_cast<int>(std::lround(value)); };
    return {round(rect.x), round(rect.y), round(rect.maxX()) - round(rect.x),
            round(rect.maxY()) - round(rect.y)};
}

/// At most so many regions are drawn and sent apart; past that, the two that waste least are joined.
constexpr std::size_t kMostRegions = 24;
/// Past so many regions that do not overlap, joining them two by two would cost more than it saves: they are
/// drawn as one.
constexpr std::size_t kMostToJoin = 4 * kMostRegions;
/// A frame with more changed triangles than this, such as a new screen of text, is drawn whole.
constexpr std::size_t kMostChanges = 2048;

SDL_Rect joined(const SDL_Rect& one, const SDL_Rect& other) {
    SDL_Rect both;
    SDL_UnionRect(&one, &other, &both);
    return both;
}

long area(const SDL_Rect& rect) {
    return static_cast<long>(rect.w) * rect.h;
}

/// The whole pixels that changes in world space may touch, on a frame of that size, in at most kMostRegions
/// rectangles.
std::vector<SDL_Rect> pixelRegions(const std::vector<Rect>& changes, const Transform& toPixels, int width,
                                   int height) {
    const SDL_Rect frame{0, 0, width, height};
    // Checked first, since the joining below compares regions pair by pair.
    if (changes.size() > kMostChanges) return {frame};
    std::vector<SDL_Rect> regions;
    for (const Rect& change : changes) {
        const Rect pixels = toPixels.apply(change);
        // Rounds outwards, so that partly touched pixels count: 10.2 to 12.1 becomes 10 to 13.
        const int left = static_cast<int>(std::floor(pixels.minX()));
        const int top = static_cast<int>(std::floor(pixels.minY()));
        SDL_Rect region{left, top, static_cast<int>(std::ceil(pixels.maxX())) - left,
                        static_cast<int>(std::ceil(pixels.maxY())) - top};
        // Changes outside the frame drop out. If none is left, the list is empty and a repair
        // draws nothing.
        if (SDL_IntersectRect(&region, &frame, &region)) regions.push_back(region);
    }
    // Overlapping regions would be drawn twice; joined, a region may come to overlap one already passed.
    for (bool joinedAny = true; joinedAny;) {
        // Passes repeat until one joins nothing. Each join removes a region, so this ends.
        joinedAny = false;
        for (std::size_t one = 0; one < regions.size(); ++one) {
            for (std::size_t other = one + 1; other < regions.size();) {
                if (SDL_HasIntersection(&regions[one], &regions[other])) {
                    regions[one] = joined(regions[one], regions[other]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(other));
                    // The grown region may now reach some that it has already been compared with,
                    // so its comparisons start over.
                    other = one + 1;
                    joinedAny = true;
                } else {
                    ++other;
                }
            }
        }
    }
    // By now no two regions overlap. 97 or more become the one rectangle round them all.
    if (regions.size() > kMostToJoin) {
        const SDL_Rect all = std::accumulate(regions.begin() + 1, regions.end(), regions.front(), joined);
        return {all};
    }
    while (regions.size() > kMostRegions) {
        std::pair<std::size_t, std::size_t> cheapest{0, 1};
        long waste = std::numeric_limits<long>::max();
        for (std::size_t one = 0; one < regions.size(); ++one) {
            for (std::size_t other = one + 1; other < regions.size(); ++other) {
                // The pixels that a join would draw needlessly: two squares of 10 by 10 with a gap
                // of 10 between them join to 30 by 10, so 300 - 200 = 100 are wasted. Regions that
                // overlap after an earlier join can give a negative number and so go first.
                const long added =
                    area(joined(regions[one], regions[other])) - area(regions[one]) - area(regions[other]);
                if (added < waste) {
                    waste = added;
                    cheapest = {one, other};
                }
            }
        }
        regions[cheapest.first] = joined(regions[cheapest.first], regions[cheapest.second]);
        // `second` is always the larger index, so erasing it leaves `first` in place.
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(cheapest.second));
        // Joined, it may overlap others; they are drawn twice, which costs only time.
    }
    return regions;
}

bool hasDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back on drivers that show nothing, which is only right when asked for.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // Setting SDL_VIDEODRIVER to either of these drivers counts as asking, which lets the program
    // run without a screen.
    return (driver != "offscreen" && driver != "dummy") || SDL_getenv("SDL_VIDEODRIVER");
}

// SDL applies these to contexts created afterwards, so this must come before the window is
// created, and after video has been initialised.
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

// Keys without an entry give nothing, and onKeyboard() ignores them; what they type arrives as
// SDL_TEXTINPUT instead.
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

// Without a focused target, keys and text are dropped.
void onKeyboard(const SDL_Event& event) {
    KeyboardTarget* target = director().keyboardFocus();
    if (!target) return;
    if (event.type == SDL_TEXTINPUT) {
        target->onText(event.text.text);
        return;
    }
    const SDL_Keysym key = event.key.keysym;
    // Pasting is tested before the editing keys and arrives through onText(), just as typed text
    // does.
    if ((key.sym == SDLK_v && (key.mod & KMOD_CTRL)) || (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT))) {
        // SDL hands over a string that the caller must free. The handle does so at the end of this
        // statement, after onText() has returned.
        target->onText(Handle<char, SDL_free>(SDL_GetClipboardText()).get());
    } else if (const std::optional<Key> editingKey = keyOf(key.sym)) {
        target->onKey(*editingKey);
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const SurfaceAttributes& attributes, Size size) {
    // Signals belong to the program that hosts the library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Hints come before hasDisplay() initialises video and before the renderer is created, as SDL
    // reads them at those points. This one picks the renderer that fits the context asked for in
    // requestSurface().
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The click that brings the window to the front also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    // Made before anything can fail, so that each early return runs the destructor, which frees
    // what exists so far and quits SDL.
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
    // Covers both failures, since without a window no renderer is tried.
    if (!result->renderer) {
        logError("cannot open a window with OpenGL ES 2: %s", SDL_GetError());
        return nullptr;
    }
    // Has to follow the renderer, whose creation makes the context current that probe() examines.
    result->partialPresent = PartialPresent::probe();
    return result;
}

// The order matters: `stillLayers` is a member and would otherwise destroy its texture after this
// body, when the renderer has already freed it. SDL_Quit() comes last, after everything that was
// made with SDL.
Window::~Window() {
    // The renderer takes its textures with it.
    stillLayers.forget();
    partialPresent.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void Window::setIcon(const std::string& path) {
    // An image that cannot be loaded leaves the icon as it was. SDL keeps its own copy, so the
    // surface may go at once.
    if (const Surface icon{IMG_Load(path.c_str())}) SDL_SetWindowIcon(window, icon.get());
}

// --- Input ---

bool Window::pollEvents(Application& application) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (event.type) {
            // Returns at once: later events stay in the queue, and a move held back is not sent.
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT: onWindowEvent(event.window.event, application); break;
            case SDL_RENDER_TARGETS_RESET:
                // The contents of target textures are gone, so the still layers must be drawn
                // afresh. `lostPicture` gets a frame shown even if nothing in the scene has
                // changed.
                stillLayers.forget();
                pictureKept = false;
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
    // The last move of this round goes out before the frame is updated.
    flushMove();
    return true;
}

void Window::onMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // A mouse reports many times a frame, where a touch screen reports once.
        pendingMove = toWorld(event.motion.x, event.motion.y);
        return;
    }
    // Sends the move first, so that the press, release or wheel finds the pointer where it really
    // came to.
    flushMove();
    if (event.type == SDL_MOUSEWHEEL) {
        // Both axes make one amount: scrolling right by 1 counts like scrolling down by 1.
        director().touches().dispatchWheel(toWorld(event.wheel.mouseX, event.wheel.mouseY),
                                           event.wheel.preciseY - event.wheel.preciseX);
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        // Only presses and releases get this far, so what is not a press is a release. Other
        // buttons than the left do nothing.
        const TouchPhase phase = event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
        director().touches().dispatch(phase, kMouseTouchId, toWorld(event.button.x, event.button.y));
    }
}

void Window::flushMove() {
    // Moves go out whether or not a button is held.
    if (pendingMove) director().touches().dispatch(TouchPhase::Moved, kMouseTouchId, *pendingMove);
    pendingMove.reset();
}

void Window::onWindowEvent(int kind, Application& application) {
    // After these the screen may no longer show the last frame, so the next one is drawn whole.
    if (kind == SDL_WINDOWEVENT_EXPOSED || kind == SDL_WINDOWEVENT_SIZE_CHANGED ||
        kind == SDL_WINDOWEVENT_SHOWN || kind == SDL_WINDOWEVENT_RESTORED)
        lostPicture = true;
    // The exchange answers the state before, so a repeated event does not tell the application
    // twice. Likewise, a window restored from being maximised was not minimised, and
    // onEnterForeground() is not called.
    if (kind == SDL_WINDOWEVENT_MINIMIZED && !std::exchange(minimised, true)) {
        // Touches end before the application goes to the background, as the release of a held
        // button may never arrive here.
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
    // SDL reports the mouse in window units, which on a dense display are fewer than the
    // renderer's pixels, so this map is made for the window's size and not for the output's.
    SDL_GetWindowSize(window, &width, &height);
    const Vec2 pixelCentre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return fitToFrame(visibleSize(), width, height).inverse().apply(pixelCentre);
}

// --- Output ---

void Window::show(const Canvas& canvas) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    const Size pixels{static_cast<float>(width), static_cast<float>(height)};
    // Compared on each call, so the first frame and any change of size pass through here and are
    // then drawn whole.
    if (partialPresent && pixels != presented) {
        // The back buffer takes the window's new size only at a swap, which shows what it holds as it was.
        SDL_RenderPresent(renderer);
        presented = pixels;
        pictureKept = false;
    }
    // Repairing needs both: the last frame still in the back buffer, and a screen that still shows
    // it.
    const std::optional<std::vector<SDL_Rect>> drawn = draw(canvas, pictureKept && !lostPicture);
    lostPicture = false;
    lastDrawnShare = 1;
    if (!partialPresent) {
        SDL_RenderPresent(renderer);
        return;
    }
    // Without a list the whole frame was drawn, so all of it is sent. A list may also be empty,
    // when nothing changed.
    const std::span<const SDL_Rect> regions = drawn ? std::span(*drawn) : std::span(&whole, 1);
    // SDL gathers its drawing commands. Without this, the copy to the screen could miss some of
    // them.
    SDL_RenderFlush(renderer);
    partialPresent->present(regions, height);
    pictureKept = true;
    // One region of 100 by 50 in a window of 1000 by 500 gives 5000 / 500000 = 0.01. The lower
    // bound of 1 avoids dividing by zero for an empty output.
    lastDrawnShare =
        static_cast<double>(std::transform_reduce(regions.begin(), regions.end(), 0L, std::plus(), area)) /
        static_cast<double>(std::max(1L, area(whole)));
}

bool Window::save(const Canvas& canvas, const std::string& path) {
    // Also makes this canvas the frame before in the still layers, so their next changes count
    // from it and not from what the screen shows. That too calls for a whole frame next.
    draw(canvas, false);
    // The back buffer now holds a picture that the screen may not show.
    pictureKept = false;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // May be null, which answers false below. Rows can be padded, hence the surface's own pitch
    // when reading.
    const Surface picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
    return picture &&
           SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, picture->pixels, picture->pitch) ==
               0 &&
           IMG_SavePNG(picture.get(), path.c_str()) == 0;
}

std::optional<std::vector<SDL_Rect>> Window::draw(const Canvas& canvas, bool repair) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Transform toPixels = fitToFrame(canvas.screen(), width, height);
    // Runs parallel to the canvas's vertices, index for index. It must be filled before prepare(),
    // which may already call drawBatch().
    pixelPositions.clear();
    for (const Canvas::Vertex& vertex : canvas.vertices())
        pixelPositions.push_back(toPixels.apply(vertex.position));

    for (const Canvas::Batch& batch : canvas.batches()) {
        if (batch.texture) batch.texture->prepare();
    }

    // Positions in rest() count from the first visible batch, so they index `visible` and not the
    // canvas's batches.
    const std::span visible = std::span(canvas.batches()).subspan(firstVisibleBatch(canvas));
    // Batches without a texture blend by this mode, textured ones by the mode of their texture.
    SDL_SetRenderDrawBlendMode(renderer, premultiplied());
    // Runs for whole frames as well, because it also records this one for the next comparison.
    const bool still = stillLayers.prepare(
        renderer, canvas, visible, {static_cast<float>(width), static_cast<float>(height)},
        [&](const Canvas::Batch& batch) { drawBatch(canvas, batch, toPixels); });
    // Each region is drawn as a whole frame would draw it, and the rest of the back buffer is as it was.
    const auto drawWithin = [&](const SDL_Rect* region) {
        if (still) {
            // The copy overwrites the region, so nothing has to be cleared first.
            stillLayers.copy(renderer, region);
        } else if (region) {
            // A clear would ignore the clip and blacken the rest of the picture.
            SDL_RenderSetClipRect(renderer, region);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
            SDL_RenderFillRect(renderer, region);
            // Put back for the untextured batches that follow.
            SDL_SetRenderDrawBlendMode(renderer, premultiplied());
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
            SDL_RenderClear(renderer);
        }
        for (const std::size_t position : stillLayers.rest())
            drawBatch(canvas, visible[position], toPixels, region);
    };
    std::optional<std::vector<SDL_Rect>> regions;
    if (repair) {
        regions = pixelRegions(stillLayers.changes(), toPixels, width, height);
        for (const SDL_Rect& region : *regions)
            drawWithin(&region);
    } else {
        drawWithin(nullptr);
    }
    // Both copy() and drawBatch() leave their clip set, and it would cut off later drawing.
    SDL_RenderSetClipRect(renderer, nullptr);
    return regions;
}

void Window::drawBatch(const Canvas& canvas, const Canvas::Batch& batch, const Transform& toPixels,
                       const SDL_Rect* within) {
    // Null has two meanings, told apart below: a batch without a texture is drawn in its plain
    // colours, while one whose texture cannot be uploaded is skipped.
    SDL_Texture* texture = batch.texture ? batch.texture->upload(renderer) : nullptr;
    SDL_Rect clip = wholePixels(toPixels.apply(batch.clip));
    // A batch that does not touch the region costs no draw call.
    if (within && !SDL_IntersectRect(&clip, within, &clip)) return;
    if ((batch.texture && !texture) || SDL_RectEmpty(&clip)) return;
    // Set for each batch, since a texture may serve opaque and translucent ones in turn. Without
    // blending, the pixels beneath need not be read.
    if (texture)
        SDL_SetTextureBlendMode(texture, hidesBackdrop(batch) ? SDL_BLENDMODE_NONE : premultiplied());
    SDL_RenderSetClipRect(renderer, &clip);

    // The batch must have at least one vertex, as this reads it to find where colours and texture
    // coordinates start.
    const Canvas::Vertex& first = canvas.vertices()[batch.firstVertex];
    // Positions are packed on their own and step by a Vec2; colours and texture coordinates lie
    // inside the canvas's vertices and step by a whole vertex. There are no indices, so every
    // three vertices make a triangle.
    SDL_RenderGeometryRaw(renderer, texture, &pixelPositions[batch.firstVertex].x, sizeof(Vec2),
                          reinterpret_cast<const SDL_Color*>(&first.color), sizeof first, &first.uv.x,
                          sizeof first, static_cast<int>(batch.vertexCount), nullptr, 0, 0);
}

// Popups pile whole screens on each other, and without a graphics card each costs milliseconds.
std::size_t Window::firstVisibleBatch(const Canvas& canvas) {
    // Searches from the top down: with such batches at 1 and 4 of six, it answers 4, and 0 to 3
    // are not drawn. If there is none, drawing starts at 0.
    for (std::size_t index = canvas.batches().size(); index-- > 0;) {
        const Canvas::Batch& batch = canvas.batches()[index];
        if (batch.coversScreen && hidesBackdrop(batch)) return index;
    }
    return 0;
}

bool Window::hidesBackdrop(const Canvas::Batch& batch) {
    // `opaque` is read only after the upload has succeeded. A texture that fails to upload hides
    // nothing, because drawBatch() skips its batch and what lies beneath must show.
    return !batch.translucent && batch.texture && batch.texture->upload(renderer) && batch.texture->opaque;
}

}  // namespace engine
