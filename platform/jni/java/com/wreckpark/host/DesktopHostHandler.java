// The desktop's stand-in for the application's host: records every message and, when it pays
// rewards, answers each "Reward..." message one second later from a thread of its own, as a
// rewarded video would. Its clock is the game's real-time clock, handed over every frame, so a
// headless run that plays faster than real time sees the same answers at the same moments.
package com.wreckpark.host;

import com.wreckpark.jni.GameMessages;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

public class DesktopHostHandler implements HostHandler {
    public static final double rewardDelaySeconds = 1.0;
    private static final long settleMillis = 5000;

    private final boolean paysRewards;
    private final List<String> recorded = new ArrayList<>();
    private final List<Object[]> replies = new ArrayList<>(); // {due (Double), key (String)}
    private final ExecutorService replyThread = Executors.newSingleThreadExecutor(runnable -> {
        Thread thread = new Thread(runnable, "host-replies");
        thread.setDaemon(true);
        return thread;
    });
    private double now;

    public DesktopHostHandler(boolean paysRewards) {
        this.paysRewards = paysRewards;
    }

    @Override
    public synchronized void onMessage(String message) {
        recorded.add(message);
        if (paysRewards && message.startsWith("Reward"))
            replies.add(new Object[] {now + rewardDelaySeconds, message});
    }

    // The messages recorded since the last call, in order.
    public synchronized String[] takeRecorded() {
        String[] taken = recorded.toArray(new String[0]);
        recorded.clear();
        return taken;
    }

    // The game's clock reached `seconds`: the replies due by then go out from the reply thread,
    // and this returns once they have been handed to the game.
    public void advanceClock(double seconds) throws Exception {
        List<String> due = new ArrayList<>();
        synchronized (this) {
            now = seconds;
            for (int i = 0; i < replies.size();) {
                if ((Double) replies.get(i)[0] <= seconds + 1e-9)
                    due.add((String) replies.remove(i)[1]);
                else
                    ++i;
            }
        }
        if (due.isEmpty())
            return;
        Future<?> sent = replyThread.submit(() -> {
            for (String key : due)
                GameMessages.sendMessage("Util", "GetAndroidMsg", key);
        });
        sent.get(settleMillis, TimeUnit.MILLISECONDS);
    }
}
