// A host handler that only counts its messages and remembers the last one.
package com.wreckpark.test;

import com.wreckpark.host.HostHandler;

public class CountingHandler implements HostHandler {
    private int count;
    private String last = "";

    @Override
    public synchronized void onMessage(String message) {
        ++count;
        last = message;
    }

    public synchronized int count() {
        return count;
    }

    public synchronized String last() {
        return last;
    }
}
