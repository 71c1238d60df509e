// One ad network of the desktop stand-ins: the thread its answers come from, and the fill rule
// its loads follow. On a device the adapters call the network's SDK instead, whose callbacks
// arrive on threads of their own just the same.
package com.wreckpark.ads;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

public final class AdNetwork {
    public static final AdNetwork fb = new AdNetwork("fb");
    public static final AdNetwork startApp = new AdNetwork("StartApp");
    private static final long settleMillis = 5000;

    private static volatile FillRule rule = FillRule.parse("fail");

    private final ExecutorService thread;

    private AdNetwork(String name) {
        thread = Executors.newSingleThreadExecutor(runnable -> {
            Thread t = new Thread(runnable, name + "-ads");
            t.setDaemon(true);
            return t;
        });
    }

    // The rule of every load from now on.
    public static void setFill(String text) {
        rule = FillRule.parse(text);
    }

    // Returns once both networks have answered every request made before the call.
    public static void settle() throws Exception {
        fb.thread.submit(() -> {}).get(settleMillis, TimeUnit.MILLISECONDS);
        startApp.thread.submit(() -> {}).get(settleMillis, TimeUnit.MILLISECONDS);
    }

    // Decides a load on the network's thread: loaded (and the media, for native ads) or failed.
    void answerLoad(int ad, String placementId, boolean media) {
        FillRule current = rule;
        thread.execute(() -> {
            if (!current.fills(placementId)) {
                AdEvents.post(ad, AdEvents.failed, placementId.isEmpty() ? AdEvents.emptyPlacement : AdEvents.noFill);
                return;
            }
            AdEvents.post(ad, AdEvents.loaded, "");
            if (media)
                AdEvents.post(ad, AdEvents.mediaDownloaded, "");
        });
    }
}
