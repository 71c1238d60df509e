// Events of the ad objects, handed to the game from the networks' threads. The game queues them
// and delivers each to the ad object it names (by the handle it gave at creation) on its main
// thread, in order.
package com.wreckpark.ads;

public final class AdEvents {
    // The game's event numbers.
    public static final int loaded = 0;
    public static final int failed = 1;
    public static final int mediaDownloaded = 2;

    public static final String noFill = "No fill";
    public static final String emptyPlacement = "Empty placement id";

    private AdEvents() {}

    public static native void post(int ad, int event, String text);
}
