// The desktop's stand-in for the system's package manager: getPackageInfo fails for packages
// that are not installed, as the system's does.
package com.wreckpark.platform;

import java.util.Arrays;
import java.util.List;

public class PackageManager {
    public static class NameNotFoundException extends Exception {
        public NameNotFoundException(String name) {
            super(name);
        }
    }

    public static class PackageInfo {
        public final String packageName;

        PackageInfo(String packageName) {
            this.packageName = packageName;
        }
    }

    private final List<String> installed;

    PackageManager(String[] installedPackages) {
        installed = Arrays.asList(installedPackages.clone());
    }

    public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
        if (!installed.contains(packageName))
            throw new NameNotFoundException(packageName);
        return new PackageInfo(packageName);
    }
}
