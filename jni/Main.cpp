// The library's init entry.

#include <csignal>
#include <cstdlib>

#include "App/JavaBridge.h"
#include "App/JniHelper.h"
#include "Game/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/runtime/Launch.h"

namespace {

/// Ctrl-C ends the game as closing the window does, with the settings saved and the last requests sent. The
/// JVM, started with -Xrs, leaves these signals alone. A second one ends the process at once.
void quitOnSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { engine::requestQuit(); };
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

extern "C" JNIEXPORT jint Java_com_velmorant_brimstall_AppActivity_runGame(JNIEnv* env, jclass,
                                                                           jstring settingsFile,
                                                                           jstring assetFolder, jint width,
                                                                           jint height) {
    quitOnSignals();
    const engine::LaunchOptions options{
        .assetFolder = javabridge::toText(env, assetFolder),
        .settingsFile = javabridge::toText(env, settingsFile),
        .windowSize = {static_cast<float>(width), static_cast<float>(height)},
        .verbose = std::getenv("BRIMSTALL_VERBOSE") != nullptr,
        .onFrame = javabridge::deliverCallbacks,
    };
    if (options.verbose) engine::printLogLine(engine::LogLevel::Debug, "Brimstall: init entry");
    AppDelegate application;
    return engine::run(application, options);
}
