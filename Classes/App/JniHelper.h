#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace javabridge {

/// The VM that loaded the library; null, as at first, when there is none.
void setJavaVM(JavaVM* vm);

/// One static method, and the local references made while calling it, which go with this object.
class StaticMethod {
public:
    /// Attaches the calling thread to the VM if need be.
    StaticMethod(const char* className, const char* name, const char* signature);
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod();

    // These do nothing when the VM, the class or the method is missing. A Java exception is printed and
    // dropped.

    /// The arguments are texts or ints.
    template <class... Args>
    void call(const Args&... args) {
        if (method) env->CallStaticVoidMethod(type, method, toJava(args)...);
    }
    template <class... Args>
    std::string callForText(const Args&... args) {
        return method ? textOf(env->CallStaticObjectMethod(type, method, toJava(args)...)) : std::string();
    }

private:
    jstring toJava(std::string_view text) const;
    static jint toJava(int number) { return number; }
    std::string textOf(jobject result) const;

    JNIEnv* env = nullptr;
    jclass type = nullptr;
    jmethodID method = nullptr;
};

/// The Java string as UTF-8; empty for null.
std::string toText(JNIEnv* env, jstring string);

}  // namespace javabridge
