#include "engine/runtime/PartialPresent.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <string_view>

// Last: Xlib defines names such as None and Bool as macros.
#include <GL/glx.h>

namespace engine {
namespace {

/// The extension that copies a rectangle of the back buffer to the front and leaves the back buffer as it is.
constexpr std::string_view kCopySubBuffer = "GLX_MESA_copy_sub_buffer";
/// How the rasterisers that run on the processor name themselves.
constexpr std::array<std::string_view, 3> kSoftwareRenderers{"llvmpipe", "softpipe", "Software Rasterizer"};
constexpr unsigned kRendererName = 0x1F01;

bool hasExtension(std::string_view list, std::string_view name) {
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(' ', start), list.size());
        if (list.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

bool drawsInSoftware() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kRendererName) : nullptr;
    if (!name) return false;
    const std::string_view renderer(reinterpret_cast<const char*>(name));
    return std::ranges::any_of(kSoftwareRenderers,
                               [&](std::string_view software) { return renderer.starts_with(software); });
}

template <class Function>
Function* lookUp(void* library, const char* name) {
    return reinterpret_cast<Function*>(dlsym(library, name));
}

}  // namespace

struct PartialPresent::Calls {
    void* library = nullptr;
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PFNGLXCOPYSUBBUFFERMESAPROC copySubBuffer = nullptr;

    ~Calls() {
        if (library) dlclose(library);
    }
};

std::unique_ptr<PartialPresent> PartialPresent::probe() {
    auto calls = std::make_unique<Calls>();
    // Only a window whose context GLX made has the library loaded already; one made through EGL has not.
    calls->library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!calls->library) return nullptr;
    const auto currentContext =
        lookUp<decltype(glXGetCurrentContext)>(calls->library, "glXGetCurrentContext");
    const auto currentDisplay =
        lookUp<decltype(glXGetCurrentDisplay)>(calls->library, "glXGetCurrentDisplay");
    const auto currentDrawable =
        lookUp<decltype(glXGetCurrentDrawable)>(calls->library, "glXGetCurrentDrawable");
    const auto queryContext = lookUp<decltype(glXQueryContext)>(calls->library, "glXQueryContext");
    const auto extensions =
        lookUp<decltype(glXQueryExtensionsString)>(calls->library, "glXQueryExtensionsString");
    const auto procAddress = lookUp<decltype(glXGetProcAddressARB)>(calls->library, "glXGetProcAddressARB");
    if (!currentContext || !currentDisplay || !currentDrawable || !queryContext || !extensions ||
        !procAddress)
        return nullptr;

    const GLXContext context = currentContext();
    calls->display = currentDisplay();
    calls->drawable = currentDrawable();
    int screen = 0;
    if (!context || !calls->display || !calls->drawable ||
        queryContext(calls->display, context, GLX_SCREEN, &screen) != Success)
        return nullptr;
    const char* list = extensions(calls->display, screen);
    if (!list || !hasExtension(list, kCopySubBuffer) || !drawsInSoftware()) return nullptr;
    calls->copySubBuffer = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(
        procAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    calls->window = SDL_GL_GetCurrentWindow();
    calls->context = SDL_GL_GetCurrentContext();
    if (!calls->copySubBuffer || !calls->window || !calls->context) return nullptr;
    return std::unique_ptr<PartialPresent>(new PartialPresent(std::move(calls)));
}

PartialPresent::PartialPresent(std::unique_ptr<Calls> calls) : calls(std::move(calls)) {}

PartialPresent::~PartialPresent() = default;

void PartialPresent::present(std::span<const SDL_Rect> regions, int height) {
    // The copy finishes the drawing of the context that is current, which another window may have taken.
    if (SDL_GL_GetCurrentContext() != calls->context) SDL_GL_MakeCurrent(calls->window, calls->context);
    for (const SDL_Rect& region : regions) {
        // Its rectangles are counted from the bottom-left corner.
        calls->copySubBuffer(calls->display, calls->drawable, region.x, height - region.y - region.h,
                             region.w, region.h);
    }
}

}  // namespace engine
