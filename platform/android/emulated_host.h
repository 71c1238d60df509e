// The emulated Android host: the host helper that records messages (and answers reward
// requests), and the activity whose package manager knows the installed packages.
#pragma once

#include "platform/android.h"

namespace wp {

class HostHelper : public JavaInstance {
public:
    explicit HostHelper(AndroidInterop& interop) : interop_(interop) {}
    JavaObject call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) override;

private:
    AndroidInterop& interop_;
};

class PackageManager : public JavaInstance {
public:
    explicit PackageManager(AndroidInterop& interop) : interop_(interop) {}
    JavaObject call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) override;

private:
    AndroidInterop& interop_;
};

class Activity : public JavaInstance {
public:
    explicit Activity(AndroidInterop& interop) : interop_(interop) {}
    JavaObject call(std::string_view method, const std::vector<JavaObject::Argument>& arguments) override;

private:
    AndroidInterop& interop_;
};

// A plain Java object with no methods of interest (a PackageInfo, say).
class PlainJavaObject : public JavaInstance {
public:
    JavaObject call(std::string_view method, const std::vector<JavaObject::Argument>&) override {
        throw JavaError("java.lang.NoSuchMethodError: " + std::string(method));
    }
};

} // namespace wp
