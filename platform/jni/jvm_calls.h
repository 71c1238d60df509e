// Java objects by name on the real virtual machine: create, call a method, call a static method,
// read a static field, all through the game's helper class com.wreckpark.jni.Calls, which picks
// the method by name and arguments. Arguments are boxed (int as Integer, bool as Boolean, texts as
// UTF-16 strings); results come back as JavaObject handles holding a global reference.
#pragma once

#include "platform/android.h"
#include "platform/jni/jni_env.h"

#include <string_view>
#include <vector>

namespace wp::jni {

using Arguments = std::vector<JavaObject::Argument>;

// Each throws JavaError (after logging it) when the Java side raises.
[[nodiscard]] JavaObject create(std::string_view className, const Arguments& arguments = {});
[[nodiscard]] JavaObject callStatic(std::string_view className, std::string_view method,
                                    const Arguments& arguments = {});
[[nodiscard]] JavaObject getStatic(std::string_view className, std::string_view field);
// The text of a Java String object (empty for anything else).
[[nodiscard]] std::string textOf(const JavaObject& object);
// The texts of a Java String[] object.
[[nodiscard]] std::vector<std::string> textsOf(const JavaObject& object);

// The Java object a handle refers to (null for an empty handle or one of the emulated host).
[[nodiscard]] jobject javaObjectOf(const JavaObject& object);

// One object on the virtual machine.
class JvmObject : public JavaInstance {
public:
    JvmObject(JNIEnv& env, jobject object) : ref_(env, object) {}
    JavaObject call(std::string_view method, const Arguments& arguments) override;
    [[nodiscard]] jobject get() const { return ref_.get(); }

private:
    GlobalRef ref_;
};

// Starts the virtual machine when needed and binds the game's classes and native methods once.
void bindGameClasses();

} // namespace wp::jni
