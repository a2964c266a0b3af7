/*
 * Finds and calls static Java methods, and converts texts between UTF-8 and Java's UTF-16. A
 * StaticMethod gets the thread's environment from the VM that setJavaVM() stored, opens a frame
 * for local references, and looks up the class and the method. Its calls convert their arguments
 * by toJava() and a text result by textOf(), and its destructor closes the frame. So setJavaVM()
 * has to come before the first call.
 */
#include "App/JniHelper.h"

#include <vector>

#include "engine/core/Strings.h"

// Texts cross as UTF-16. JNI's own "UTF" is not UTF-8: it would garble a nickname with an emoji in it.

namespace javabridge {
namespace {

constexpr jint kLocalReferences = 16;
constexpr char32_t kFirstAstral = 0x10000;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateBits = 10;
// The low ten bits, 0x3FF: the part of a character that one surrogate carries.
constexpr char32_t kSurrogateMask = (1 << kSurrogateBits) - 1;
constexpr char32_t kReplacement = 0xFFFD;

JavaVM* javaVM = nullptr;

// An environment belongs to one thread, so it is asked for anew each time and not kept beside the
// VM.
JNIEnv* attachedEnvironment() {
    if (!javaVM) return nullptr;
    void* env = nullptr;
    jint status = javaVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) status = javaVM->AttachCurrentThread(&env, nullptr);
    return status == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

bool isSurrogate(char32_t unit, char32_t kind) {
    return (unit & ~kSurrogateMask) == kind;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    javaVM = vm;
}

StaticMethod::StaticMethod(const char* className, const char* name, const char* signature) {
    JNIEnv* attached = attachedEnvironment();
    if (!attached) return;
    if (attached->PushLocalFrame(kLocalReferences) == JNI_OK) {
        // Set only once the frame is pushed, because the destructor pops a frame whenever env is
        // set.
        env = attached;
        type = env->FindClass(className);
        if (type) method = env->GetStaticMethodID(type, name, signature);
    }
    // A failed lookup leaves a Java exception pending, and most JNI calls are forbidden until it
    // is cleared.
    attached->ExceptionClear();
}

StaticMethod::~StaticMethod() {
    if (!env) return;
    // ExceptionDescribe() also clears the exception, so it does not reach the next JNI call.
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    env->PopLocalFrame(nullptr);
}

jstring StaticMethod::toJava(std::string_view text) const {
    std::vector<jchar> units;
    for (const char32_t character : engine::utf8::decode(text)) {
        if (character < kFirstAstral) {
            units.push_back(character);
        } else {
            // U+1F600 less 0x10000 is 0xF600. Its upper bits, 0x3D, give 0xD83D, and its low ten,
            // 0x200, give 0xDE00. The low half needs no subtraction, as 0x10000 has no bits there.
            units.push_back(kHighSurrogate + ((character - kFirstAstral) >> kSurrogateBits));
            units.push_back(kLowSurrogate + (character & kSurrogateMask));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string StaticMethod::textOf(jobject result) const {
    // After an exception the result means nothing, so it is not read.
    return env->ExceptionCheck() ? std::string() : toText(env, static_cast<jstring>(result));
}

std::string toText(JNIEnv* env, jstring string) {
    if (!string) return {};
    std::vector<jchar> units(env->GetStringLength(string));
    env->GetStringRegion(string, 0, static_cast<jsize>(units.size()), units.data());

    std::u32string characters;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // A pair counts only when the high half comes first and a low half follows; the bound
        // keeps a high half at the very end from reading past the units.
        if (isSurrogate(unit, kHighSurrogate) && i + 1 < units.size() &&
            isSurrogate(units[i + 1], kLowSurrogate)) {
            characters.push_back(kFirstAstral + ((unit & kSurrogateMask) << kSurrogateBits) +
                                 (units[++i] & kSurrogateMask));
        } else {
            // Half a pair has no UTF-8 form, so it becomes U+FFFD and the rest of the text
            // survives.
            characters +=
                isSurrogate(unit, kHighSurrogate) || isSurrogate(unit, kLowSurrogate) ? kReplacement : unit;
        }
    }
    return engine::utf8::encode(characters);
}

}  // namespace javabridge
