// The desktop's stand-in for the game's activity: the running one in `currentActivity`, and a
// package manager that knows which packages count as installed.
package com.wreckpark.platform;

public class GameActivity {
    public static volatile GameActivity currentActivity;

    private final PackageManager packageManager;

    private GameActivity(String[] installedPackages) {
        packageManager = new PackageManager(installedPackages);
    }

    // Starts the stand-in activity; `installedPackages` is comma-separated (empty: none).
    public static void start(String installedPackages) {
        currentActivity = new GameActivity(installedPackages.isEmpty() ? new String[0] : installedPackages.split(","));
    }

    public PackageManager getPackageManager() {
        return packageManager;
    }
}
