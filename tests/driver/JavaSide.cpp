/*
 * Runs a JVM inside the test process and steers the Java class ScriptedDesktop through static
 * calls, each found by name and JNI signature. The constructor gives the JVM to the bridge, starts
 * an activity and hooks into the driver's frames; in that hook Java settles first and its
 * callbacks are then delivered to the game. Answers to dialogs take one path: check that the
 * dialog is open, call Java, settle, step a frame. What the Java side knows is read back as text.
 */
#include "tests/driver/JavaSide.h"

#include <dlfcn.h>

#include <fstream>
#include <stdexcept>

#include "App/JavaBridge.h"
#include "App/JniHelper.h"
#include "engine/core/Strings.h"
#include "tests/driver/Driver.h"

/// Tells System.loadLibrary("brimstall") that the library is part of this program. The JVM then binds the
/// natives by their exported names, just as it does in the shared library.
extern "C" JNIEXPORT jint JNI_OnLoad_brimstall(JavaVM* vm, void* reserved) {
    JNI_OnLoad(vm, reserved);
    // JNI asks a library that is part of the program to report at least version 1.8 here, so what
    // JNI_OnLoad() answered is not passed on.
    return JNI_VERSION_1_8;
}

/// The leak checker crashes on what it takes for the thread-local storage of the JVM's libraries.
extern "C" JNIEXPORT const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "intercept_tls_get_addr=0:print_suppressions=0";
}

/// The JVM keeps its pointers where the leak checker does not look.
extern "C" JNIEXPORT const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libjimage.so\n";
}

namespace {

JavaVM* createVM() {
    // The handle is never closed, because the JVM's code must stay mapped until the process ends.
    void* library = dlopen(BRIMSTALL_JVM_LIBRARY, RTLD_NOW);
    if (!library) throw std::runtime_error(dlerror());
    const auto create = reinterpret_cast<decltype(&JNI_CreateJavaVM)>(dlsym(library, "JNI_CreateJavaVM"));

    // -Xrs keeps the JVM from handling signals such as SIGINT and SIGTERM, which stay with the
    // test program.
    std::string flags[] = {std::string("-Djava.class.path=") + BRIMSTALL_CLASS_PATH,
                           "-Djava.awt.headless=true",
                           "-Xmx64m",
                           "-Xrs",
                           "-XX:+UseSerialGC",
                           "-XX:TieredStopAtLevel=1",
                           "-XX:-UsePerfData",
                           "-XX:+SuppressFatalErrorMessage"};
    std::vector<JavaVMOption> options;
    // Taken by reference, as each option only points at its text: a copy would be gone after its
    // round and leave the pointer dangling.
    for (std::string& flag : flags) {
        options.push_back({flag.data(), nullptr});
    }
    // JNI_FALSE makes the JVM refuse to start on an option that it does not know, rather than skip
    // it.
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (create(&vm, &env, &arguments) != JNI_OK) throw std::runtime_error("The JVM did not start.");
    return vm;
}

javabridge::StaticMethod scripted(const char* name, const char* signature) {
    return {"com/velmorant/brimstall/ScriptedDesktop", name, signature};
}

std::string ask(const char* name) {
    return scripted(name, "()Ljava/lang/String;").callForText();
}

std::string describe(JavaSide::Dialog dialog) {
    // The dialog travels as its place in the enum, from 0 for Billing to 4 for Date, so that order
    // is part of the contract with the Java class.
    return scripted("describe", "(I)Ljava/lang/String;").callForText(static_cast<int>(dialog));
}

constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

JavaSide::JavaSide(Driver& game, const std::string& dataFolder, std::string profile, std::string sandboxUrl)
    : game(game),
      folder(dataFolder.empty() ? scratch.path() : dataFolder),
      profile(std::move(profile)),
      sandboxUrl(std::move(sandboxUrl)) {
    // A process gets one JVM in its life.
    static JavaVM* const vm = createVM();
    // Set for each JavaSide and not just once, since the destructor takes it away again.
    javabridge::setJavaVM(vm);
    start();
    // The hook is tied to `lifetime`, so it stops with this object. Callbacks that are queued by
    // the time Java has settled still reach the game in the same frame.
    game.everyFrame(lifetime, [] {
        scripted("settle", "()V").call();
        javabridge::deliverCallbacks();
    });
}

JavaSide::~JavaSide() {
    // This must come first: the call itself needs the JVM that the next line takes from the
    // bridge.
    scripted("finish", "()V").call();
    javabridge::setJavaVM(nullptr);
}

void JavaSide::start() {
    scripted("start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .call(folder, profile, sandboxUrl);
    if (pushKey().empty()) throw std::runtime_error("The activity did not start.");
}

void JavaSide::restart() {
    scripted("finish", "()V").call();
    start();
}

bool JavaSide::isOpen(Dialog dialog) const {
    return !describe(dialog).empty();
}

std::string JavaSide::subject(Dialog dialog) const {
    // describe() puts one character before the subject, so an open dialog without a subject still
    // differs from a closed one. For a closed dialog there is nothing to erase, and the answer is
    // empty.
    return describe(dialog).erase(0, 1);
}

template <class... Args>
bool JavaSide::answer(Dialog dialog, const char* method, const char* signature, const Args&... args) {
    if (!isOpen(dialog)) return false;
    scripted(method, signature).call(args...);
    // An answer may ask the platforms' sandbox first.
    scripted("settle", "()V").call();
    // The frame hook runs in this step and delivers the callbacks that the answer has queued.
    game.step();
    return true;
}

bool JavaSide::accept(Dialog dialog) {
    return answer(dialog, "accept", "(I)V", static_cast<int>(dialog));
}

bool JavaSide::cancel(Dialog dialog) {
    return answer(dialog, "cancel", "(I)V", static_cast<int>(dialog));
}

bool JavaSide::signInAs(const std::string& name, const std::string& email) {
    return answer(Dialog::SignIn, "signIn", kTwoTexts, name, email);
}

bool JavaSide::pickDate(int year, int month, int day) {
    return answer(Dialog::Date, "pick", "(III)V", year, month, day);
}

void JavaSide::push(const std::string& senderId, const std::string& message) {
    // Sender "a1", key "k9" and message "hi" travel as "a1:k9:hi".
    javabridge::sendNotifAndroid(senderId + ":" + pushKey() + ":" + message);
    scripted("collectPushes", "()V").call();
    game.step();
}

std::string JavaSide::pushKey() const {
    return ask("pushKey");
}

int JavaSide::vibrations() const {
    return engine::parseInt(ask("vibrations"));
}

std::vector<std::string> JavaSide::analytics(const std::string& kind) const {
    std::vector<std::string> names;
    std::ifstream file(ask("analyticsFile"));
    for (std::string line; std::getline(file, line);) {
        // The kind is the second field and the name the third. A line without a second field makes
        // at() throw, while a file that does not open gives an empty list.
        const std::vector<std::string> fields = engine::split(line, '\t');
        if (fields.at(1) == kind) names.push_back(fields.at(2));
    }
    return names;
}
