// A host handler that throws on messages holding "Boom" and records every other message.
package com.wreckpark.test;

import com.wreckpark.host.HostHandler;

import java.util.ArrayList;
import java.util.List;

public class ThrowingHandler implements HostHandler {
    private final List<String> recorded = new ArrayList<>();

    @Override
    public synchronized void onMessage(String message) {
        if (message.contains("Boom"))
            throw new IllegalStateException("the host refused " + message);
        recorded.add(message);
    }

    public synchronized String[] recorded() {
        return recorded.toArray(new String[0]);
    }
}
