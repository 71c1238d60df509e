// Calls by name through com.wreckpark.jni.Calls, and the binding of the game's native methods.
#include "platform/jni/jvm_calls.h"

#include "platform/jni/game_messages.h"
#include "platform/jni/jni_strings.h"
#include "platform/jni/jvm_ad_events.h"

#include <mutex>

namespace wp::jni {
namespace {

// Runs Java calls by name through static methods of one helper class, whose class references and
// method IDs are looked up on first use and then shared. create, call, callStatic and getStatic
// follow one course: open a local frame, turn the names and any arguments into Java objects, call
// the helper, check for an exception and wrap the result. The wrapping has to happen inside the
// frame, because the local result is freed when the frame ends, while the handle keeps a global
// reference of its own.
struct Bound {
    GlobalRef calls, object, integer, boolean, string;
    jmethodID create = nullptr, call = nullptr, callStatic = nullptr, getStatic = nullptr;
    jmethodID integerOf = nullptr, booleanOf = nullptr;
};

Bound* bound = nullptr; // lives as long as the virtual machine: the process

// Takes the name with slashes. The result is a local reference, so a caller that wants to keep it
// must make it global before its frame ends.
jclass findClass(JNIEnv& e, const char* name) {
    jclass found = e.FindClass(name);
    check(e, std::string("FindClass ") + name);
    return found;
}

jmethodID staticMethod(JNIEnv& e, jclass type, const char* name, const char* signature) {
    jmethodID id = e.GetStaticMethodID(type, name, signature);
    check(e, std::string("GetStaticMethodID ") + name);
    return id;
}

// Runs once, under classes(). The class references are made global because the frame frees the
// local ones; they also keep the classes loaded, and the method IDs stay valid only as long as
// that holds.
void bind() {
    JNIEnv& e = env();
    LocalFrame frame(e);
    auto b = std::make_unique<Bound>();
    b->calls = GlobalRef(e, findClass(e, "com/wreckpark/jni/Calls"));
    b->object = GlobalRef(e, findClass(e, "java/lang/Object"));
    b->integer = GlobalRef(e, findClass(e, "java/lang/Integer"));
    b->boolean = GlobalRef(e, findClass(e, "java/lang/Boolean"));
    b->string = GlobalRef(e, findClass(e, "java/lang/String"));
    const jclass calls = b->calls.asClass();
    b->create = staticMethod(e, calls, "create", "(Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
    b->call =
        staticMethod(e, calls, "call", "(Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
    b->callStatic = staticMethod(e, calls, "callStatic",
                                 "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
    b->getStatic = staticMethod(e, calls, "getStatic", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
    b->integerOf = staticMethod(e, b->integer.asClass(), "valueOf", "(I)Ljava/lang/Integer;");
    b->booleanOf = staticMethod(e, b->boolean.asClass(), "valueOf", "(Z)Ljava/lang/Boolean;");
    registerGameMessages(e);
    registerAdEvents(e);
    // Published last: when a lookup or registration above throws, `b` frees its references and
    // `bound` stays null.
    bound = b.release();
}

const Bound& classes() {
    static std::once_flag once;
    // Threads that arrive during the first bind wait for it. A bind that throws does not count as
    // done, so the next caller tries again.
    std::call_once(once, bind);
    return *bound;
}

// Builds the Object[] for the helper, with each argument at its own index. An empty handle becomes
// a null element. The array and the boxed elements are local references, left for the caller's
// frame to free.
jobjectArray box(JNIEnv& e, const Bound& b, const Arguments& arguments) {
    jobjectArray array = e.NewObjectArray(static_cast<jsize>(arguments.size()), b.object.asClass(), nullptr);
    check(e, "NewObjectArray");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        jobject element = nullptr;
        if (const int* n = std::get_if<int>(&arguments[i]))
            element = e.CallStaticObjectMethod(b.integer.asClass(), b.integerOf, static_cast<jint>(*n));
        else if (const bool* flag = std::get_if<bool>(&arguments[i]))
            element = e.CallStaticObjectMethod(b.boolean.asClass(), b.booleanOf, static_cast<jboolean>(*flag));
        else if (const std::string* text = std::get_if<std::string>(&arguments[i]))
            element = toJava(e, *text);
        else if (const JavaObject* object = std::get_if<JavaObject>(&arguments[i]))
            element = javaObjectOf(*object);
        // JNI allows few calls while an exception is pending, so a failed boxing must surface
        // before the element is stored.
        check(e, "boxing an argument");
        e.SetObjectArrayElement(array, static_cast<jsize>(i), element);
        check(e, "SetObjectArrayElement");
    }
    return array;
}

// Null becomes an empty handle. For anything else JvmObject makes a global reference, so the
// caller's frame may free `result` afterwards.
JavaObject handleOf(JNIEnv& e, jobject result) {
    if (!result)
        return {};
    return JavaObject(std::make_shared<JvmObject>(e, result));
}

} // namespace

void bindGameClasses() { (void)classes(); }

// The reference is borrowed, not new: it is valid while a handle still holds the JvmObject, and
// the caller must not delete it.
jobject javaObjectOf(const JavaObject& object) {
    const auto* jvm = dynamic_cast<const JvmObject*>(object.instance());
    return jvm ? jvm->get() : nullptr;
}

JavaObject JvmObject::call(std::string_view method, const Arguments& arguments) {
    const Bound& b = classes();
    JNIEnv& e = env();
    LocalFrame frame(e);
    jstring name = toJava(e, method);
    jobjectArray boxed = box(e, b, arguments);
    // The receiver travels as the helper's first argument, ahead of the method name and the boxed
    // arguments.
    jobject result = e.CallStaticObjectMethod(b.calls.asClass(), b.call, ref_.get(), name, boxed);
    check(e, "call of " + std::string(method));
    return handleOf(e, result);
}

JavaObject create(std::string_view className, const Arguments& arguments) {
    const Bound& b = classes();
    JNIEnv& e = env();
    LocalFrame frame(e);
    jstring name = toJava(e, className);
    jobjectArray boxed = box(e, b, arguments);
    jobject result = e.CallStaticObjectMethod(b.calls.asClass(), b.create, name, boxed);
    check(e, "creation of " + std::string(className));
    return handleOf(e, result);
}

JavaObject callStatic(std::string_view className, std::string_view method, const Arguments& arguments) {
    const Bound& b = classes();
    JNIEnv& e = env();
    LocalFrame frame(e);
    jstring type = toJava(e, className);
    jstring name = toJava(e, method);
    jobjectArray boxed = box(e, b, arguments);
    jobject result = e.CallStaticObjectMethod(b.calls.asClass(), b.callStatic, type, name, boxed);
    check(e, "call of " + std::string(className) + "." + std::string(method));
    return handleOf(e, result);
}

JavaObject getStatic(std::string_view className, std::string_view field) {
    const Bound& b = classes();
    JNIEnv& e = env();
    LocalFrame frame(e);
    jstring type = toJava(e, className);
    jstring name = toJava(e, field);
    jobject result = e.CallStaticObjectMethod(b.calls.asClass(), b.getStatic, type, name);
    check(e, "read of " + std::string(className) + "." + std::string(field));
    return handleOf(e, result);
}

std::string textOf(const JavaObject& object) {
    const Bound& b = classes();
    JNIEnv& e = env();
    jobject held = javaObjectOf(object);
    // JNI counts null as an instance of every class, so null has to be ruled out separately.
    if (!held || !e.IsInstanceOf(held, b.string.asClass()))
        return {};
    return fromJava(e, static_cast<jstring>(held)).text;
}

std::vector<std::string> textsOf(const JavaObject& object) {
    (void)classes();
    JNIEnv& e = env();
    std::vector<std::string> texts;
    // The cast is not checked at run time, so the caller must pass a String[] or an empty handle;
    // the latter gives an empty list.
    auto array = static_cast<jobjectArray>(javaObjectOf(object));
    if (!array)
        return texts;
    const jsize n = e.GetArrayLength(array);
    texts.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        // A frame for each element keeps a long array from piling up local references.
        LocalFrame frame(e, 2);
        auto text = static_cast<jstring>(e.GetObjectArrayElement(array, i));
        check(e, "GetObjectArrayElement");
        texts.push_back(fromJava(e, text).text);
    }
    return texts;
}

} // namespace wp::jni
