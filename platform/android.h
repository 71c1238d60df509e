// Android interop: Java objects created by class name, methods called by name, static fields
// read, and the message-to-object call by which the Java side runs an operation of a named scene
// object. Off Android there is no Java side: every creation fails. For tests and the scenario
// runner an emulated Android host provides the classes the game talks to, or a real Java virtual
// machine does (platform/jni, HostMode::jvm).
#pragma once

#include "platform/engine.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wp {

// A Java exception or a failure of the bridge itself.
struct JavaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JavaInstance;

// A handle to a Java object; empty when default-constructed.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    [[nodiscard]] bool empty() const { return instance_ == nullptr; }
    explicit operator bool() const { return !empty(); }

    using Argument = std::variant<int, bool, std::string, JavaObject>;
    // Calls a method by name; throws JavaError when it raises or does not exist.
    JavaObject call(std::string_view method, const std::vector<Argument>& arguments = {}) const;
    [[nodiscard]] JavaInstance* instance() const { return instance_.get(); }

private:
    std::shared_ptr<JavaInstance> instance_;
};

// One object on the Java side.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    virtual JavaObject call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) = 0;
};

enum class HostMode {
    none,   // no Java side: every creation fails (as off Android)
    accept, // the emulated host accepts and records every message
    reward, // as accept, and answers each "Reward..." message one second of real time later
    jvm,    // a Java virtual machine (setJavaSide) holds the classes
};

class AndroidInterop;

// The Java side when it is a real virtual machine.
class JavaSide {
public:
    virtual ~JavaSide() = default;
    virtual JavaObject create(std::string_view className, const std::vector<JavaObject::Argument>& arguments) = 0;
    virtual JavaObject getStatic(std::string_view className, std::string_view field) = 0;
    // The messages the host helper's handler recorded since the last call, in order.
    virtual std::vector<std::string> takeHostMessages() = 0;
    // On the main thread, each frame (`realtime`: Time::realtimeSinceStartup): the calls the Java
    // side made to sendMessage since the last frame, in order.
    virtual void frame(AndroidInterop& interop, double realtime) = 0;
};

class AndroidInterop : public Extension {
public:
    // The class whose static field "currentActivity" is the running activity.
    static constexpr std::string_view playerActivityClass = "com.wreckpark.platform.GameActivity";
    static constexpr std::string_view hostHelperClass = "com.android.boot.faker.AndroidHelper";

    explicit AndroidInterop(Engine& engine);

    // Default: accept on Android, none elsewhere.
    void setHostMode(HostMode mode) { mode_ = mode; }
    [[nodiscard]] HostMode hostMode() const { return mode_; }
    void setInstalledPackages(std::vector<std::string> packages) { installed_ = std::move(packages); }
    [[nodiscard]] const std::vector<std::string>& installedPackages() const { return installed_; }
    // The virtual machine's side of HostMode::jvm (the mode is set with it).
    void setJavaSide(std::unique_ptr<JavaSide> side);

    // Creates a Java object of the named class; throws JavaError when that fails.
    JavaObject create(std::string_view className, const std::vector<JavaObject::Argument>& arguments = {});
    // Reads a static field of a Java class; throws JavaError when that fails.
    JavaObject getStatic(std::string_view className, std::string_view field);

    // The Java side's call of `operation` on the active scene object named `objectName`: every
    // component of it that binds the operation runs it. Unknown objects are logged.
    void sendMessage(std::string_view objectName, std::string_view operation, std::string_view argument);

    // Messages the host helper received through "invoke", in order.
    [[nodiscard]] const std::vector<std::string>& hostMessages() const;

    void frame(float gameDt, float realDt) override;

private:
    friend class HostHelper;
    friend class PackageManager;

    struct Reply {
        double at; // real seconds since start
        std::string object, operation, argument;
    };

    Engine& engine_;
    HostMode mode_;
    std::vector<std::string> installed_;
    mutable std::vector<std::string> messages_; // the Java side's record is read into it
    std::vector<Reply> replies_;
    std::unique_ptr<JavaSide> javaSide_;
};

} // namespace wp
