// The emulated Android host's Java objects.
#include "platform/android/emulated_host.h"

#include <algorithm>

namespace wp {
namespace {

// Stands in for the Java classes by comparing method names and argument shapes, and reports any
// mismatch as a Java exception. The objects keep no data of their own: they read and write the
// lists of the AndroidInterop they refer to, which must outlive them.
const std::string* textArgument(const std::vector<JavaObject::Argument>& arguments, std::size_t index) {
    return index < arguments.size() ? std::get_if<std::string>(&arguments[index]) : nullptr;
}

} // namespace

JavaObject HostHelper::call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) {
    const std::string* message = textArgument(arguments, 0);
    if (method != "invoke" || arguments.size() != 1 || !message)
        throw JavaError("java.lang.NoSuchMethodError: " + std::string(method));
    interop_.messages_.push_back(*message);
    // Queues the message to come back as its own answer: sent at 12.5 s, it is due at 13.5 s and
    // is delivered by the first frame at or after that time.
    if (interop_.mode_ == HostMode::reward && message->starts_with("Reward"))
        interop_.replies_.push_back(
            {interop_.engine_.time().realtimeSinceStartup + 1.0, "Util", "GetAndroidMsg", *message});
    return {};
}

JavaObject PackageManager::call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) {
    const std::string* package = textArgument(arguments, 0);
    // Two arguments are required, but only the first, the package name, is examined.
    if (method != "getPackageInfo" || arguments.size() != 2 || !package)
        throw JavaError("java.lang.NoSuchMethodError: " + std::string(method));
    const auto& installed = interop_.installed_;
    // A missing package is reported by the exception, not by an empty object, so callers must
    // catch it.
    if (std::find(installed.begin(), installed.end(), *package) == installed.end())
        throw JavaError("android.content.pm.PackageManager$NameNotFoundException: " + *package);
    return JavaObject(std::make_shared<PlainJavaObject>());
}

JavaObject Activity::call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) {
    if (method != "getPackageManager" || !arguments.empty())
        throw JavaError("java.lang.NoSuchMethodError: " + std::string(method));
    return JavaObject(std::make_shared<PackageManager>(interop_));
}

} // namespace wp
