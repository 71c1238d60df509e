// Creating the desktop's Java virtual machine from libjvm, or adopting the one Android hands over.
#include "platform/jni/java_vm.h"

#include "platform/jni/jvm_paths.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include <dlfcn.h>

namespace wp::jni {
namespace {

// Keeps the process's virtual machine and its class path behind one mutex. The public functions
// take the lock and the helpers rely on it being held; it is not recursive, so a helper must not
// call back into them. The first javaVm() call runs createVm unless a machine was adopted before.
// A failed start throws and leaves theVm null, so a later call tries again from the beginning.
std::mutex vmMutex;
JavaVM* theVm = nullptr;
std::string classPathSetting = paths::gameJar;

bool isFile(const std::filesystem::path& path) {
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing, so the search moves on to the next candidate.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// libjvm: $JAVA_HOME's, then the JDK of the build, then Debian's default JDK.
std::optional<std::filesystem::path> findLibjvm() {
    std::vector<std::filesystem::path> candidates;
    // An empty JAVA_HOME counts as unset; otherwise the candidate would become a path relative to
    // the working directory.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(std::filesystem::path(home) / "lib/server/libjvm.so");
    if (*paths::builtJvmLibrary)
        candidates.emplace_back(paths::builtJvmLibrary);
    candidates.emplace_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    for (const auto& candidate : candidates)
        if (isFile(candidate))
            return candidate;
    return std::nullopt;
}

std::string missingLibjvmLine() {
    return "no Java runtime: libjvm.so not found (set JAVA_HOME to a JDK, or install openjdk-17-jdk-headless)";
}

// Every entry of the class path (':'-separated) must exist.
std::optional<std::string> missingClassPath(const std::string& classPath) {
    std::size_t start = 0;
    do {
        // For "a.jar:b.jar" the first end is 5; the second search finds no colon, and min turns
        // npos into the length, 11.
        const std::size_t end = std::min(classPath.find(':', start), classPath.size());
        const std::string entry = classPath.substr(start, end - start);
        std::error_code ec;
        if (entry.empty() || !std::filesystem::exists(entry, ec))
            return "no game jar for the Java virtual machine: " + (entry.empty() ? std::string("(none)") : entry) +
                   " is missing (build the target wp_java)";
        // For "a.jar:" start becomes 6, equal to the length, so one more pass runs and reports the
        // empty last entry. An empty class path is reported the same way in the first pass.
        start = end + 1;
    } while (start <= classPath.size());
    return std::nullopt;
}

JavaVM* createVm() {
    const auto libjvm = findLibjvm();
    if (!libjvm)
        throw JvmUnavailable(missingLibjvmLine());
    if (auto missing = missingClassPath(classPathSetting))
        throw JvmUnavailable(*missing);
    // The handle is not closed, because the virtual machine goes on running this library's code.
    void* library = ::dlopen(libjvm->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw JvmUnavailable("no Java runtime: cannot load " + libjvm->string() + ": " + ::dlerror());
    using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM"));
    if (!create)
        throw JvmUnavailable("no Java runtime: " + libjvm->string() + " has no JNI_CreateJavaVM");

    std::string classPathOption = "-Djava.class.path=" + classPathSetting;
    // -Xrs leaves the process's signals (Ctrl-C, termination) to the game; a small heap and the
    // quick compiler suit the few calls the game makes; no performance files in /tmp.
    std::vector<std::string> texts{classPathOption,   "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
                                   "-XX:-UsePerfData"};
    std::vector<JavaVMOption> options;
    options.reserve(texts.size());
    // The options point into the strings in texts, so texts must stay unchanged until create
    // returns.
    for (std::string& text : texts)
        options.push_back({text.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the virtual machine does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    // Creation attaches the calling thread, so this pointer need not be kept: env() gets it again
    // through GetEnv.
    JNIEnv* env = nullptr;
    if (const jint status = create(&vm, reinterpret_cast<void**>(&env), &args); status != JNI_OK)
        throw JvmUnavailable("the Java virtual machine did not start (JNI_CreateJavaVM returned " +
                             std::to_string(status) + ")");
    return vm;
}

} // namespace

void setClassPath(std::string classPath) {
    std::lock_guard lock(vmMutex);
    // The class path is passed only at creation, so a later change would have no effect.
    if (theVm)
        throw JvmUnavailable("the Java virtual machine already runs with its class path");
    classPathSetting = std::move(classPath);
}

void adoptJavaVm(JavaVM* vm) {
    std::lock_guard lock(vmMutex);
    theVm = vm;
}

JavaVM& javaVm() {
    std::lock_guard lock(vmMutex);
    if (!theVm)
        theVm = createVm();
    return *theVm;
}

bool javaVmRunning() {
    std::lock_guard lock(vmMutex);
    return theVm != nullptr;
}

std::optional<std::string> missingJavaRuntime() {
    std::lock_guard lock(vmMutex);
    if (theVm)
        return std::nullopt;
    // Checks in the same order as createVm, so the line returned is the one a start would throw
    // for the same lack.
    if (!findLibjvm())
        return missingLibjvmLine();
    return missingClassPath(classPathSetting);
}

} // namespace wp::jni
