// Three Java threads that send replies to the game at the same time: "GetAndroidMsg" to "Util"
// with "T<thread>-<n>", n counting from 0.
package com.wreckpark.test;

import com.wreckpark.jni.GameMessages;

import java.util.concurrent.CountDownLatch;

public final class ThreadedReplies {
    private static volatile CountDownLatch finished = new CountDownLatch(0);

    private ThreadedReplies() {}

    public static void start(int perThread) {
        final int threads = 3;
        CountDownLatch go = new CountDownLatch(1);
        finished = new CountDownLatch(threads);
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            Thread thread = new Thread(() -> {
                try {
                    go.await();
                    for (int n = 0; n < perThread; ++n)
                        GameMessages.sendMessage("Util", "GetAndroidMsg", "T" + id + "-" + n);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                } finally {
                    finished.countDown();
                }
            }, "replies-" + t);
            thread.setDaemon(true);
            thread.start();
        }
        go.countDown();
    }

    public static boolean done() {
        return finished.getCount() == 0;
    }
}
