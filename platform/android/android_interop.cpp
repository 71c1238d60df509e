// Android interop: the Java side chosen by host mode, and the message-to-object call.
#include "platform/android.h"

#include "platform/android/emulated_host.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace wp {

// Routes object creation and static reads by host mode: a virtual machine takes them when one is
// set, the emulated modes know one class and one field, and everything else throws JavaError. In
// the other direction, sendMessage runs an operation on a scene object's components. The frame
// hook drives that path, so an emulated reply waits until a frame finds it due.
JavaObject JavaObject::call(std::string_view method, const std::vector<Argument>& arguments) const {
    if (!instance_)
        throw JavaError("java.lang.NullPointerException: call of " + std::string(method) + " on an empty object");
    return instance_->call(method, arguments);
}

AndroidInterop::AndroidInterop(Engine& engine)
    : engine_(engine), mode_(engine.app().platform == AppPlatform::android ? HostMode::accept : HostMode::none) {}

void AndroidInterop::setJavaSide(std::unique_ptr<JavaSide> side) {
    javaSide_ = std::move(side);
    mode_ = HostMode::jvm;
}

const std::vector<std::string>& AndroidInterop::hostMessages() const {
    // Taking the messages empties the Java side's record, so they are appended here to keep the
    // full history across calls. The returned reference sees later additions too.
    if (mode_ == HostMode::jvm && javaSide_)
        for (std::string& message : javaSide_->takeHostMessages())
            messages_.push_back(std::move(message));
    return messages_;
}

JavaObject AndroidInterop::create(std::string_view className, const std::vector<JavaObject::Argument>& arguments) {
    if (mode_ == HostMode::jvm && javaSide_)
        return javaSide_->create(className, arguments);
    // The jvm mode gets this far only when its side is null, and then fails like none.
    if (mode_ == HostMode::none || mode_ == HostMode::jvm)
        throw JavaError("no Java VM: cannot create " + std::string(className));
    if (className == hostHelperClass && arguments.empty())
        return JavaObject(std::make_shared<HostHelper>(*this));
    throw JavaError("java.lang.ClassNotFoundException: " + std::string(className));
}

JavaObject AndroidInterop::getStatic(std::string_view className, std::string_view field) {
    if (mode_ == HostMode::jvm && javaSide_)
        return javaSide_->getStatic(className, field);
    if (mode_ == HostMode::none || mode_ == HostMode::jvm)
        throw JavaError("no Java VM: cannot read " + std::string(className) + "." + std::string(field));
    if (className == playerActivityClass && field == "currentActivity")
        return JavaObject(std::make_shared<Activity>(*this));
    throw JavaError("java.lang.NoSuchFieldError: " + std::string(className) + "." + std::string(field));
}

void AndroidInterop::sendMessage(std::string_view objectName, std::string_view operation, std::string_view argument) {
    GameObject* target = engine_.find(objectName);
    if (!target) {
        log::error("SendMessage: object " + std::string(objectName) + " not found");
        return;
    }
    bool handled = false;
    // Walks by index and rereads the size each time, since an operation may add components while
    // the loop runs.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        if (c.classInfo().operation(operation)) {
            handled = true;
            invokeByName(c, operation, std::string(argument));
        }
    }
    if (!handled)
        log::error("SendMessage: " + std::string(objectName) + " has no receiver for " + std::string(operation));
}

void AndroidInterop::frame(float, float) {
    if (mode_ == HostMode::jvm && javaSide_)
        javaSide_->frame(*this, engine_.time().realtimeSinceStartup);
    const double now = engine_.time().realtimeSinceStartup;
    for (std::size_t i = 0; i < replies_.size();) {
        if (replies_[i].at <= now) {
            // The reply is moved out and erased before the call, because the operation may send a
            // new message and grow replies_, which would invalidate a reference into it. The index
            // stays put, as the next reply has shifted into this place.
            Reply reply = std::move(replies_[i]);
            replies_.erase(replies_.begin() + static_cast<std::ptrdiff_t>(i));
            sendMessage(reply.object, reply.operation, reply.argument);
        } else {
            ++i;
        }
    }
}

} // namespace wp
