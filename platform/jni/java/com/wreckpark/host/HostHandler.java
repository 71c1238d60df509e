// What the application does with the game's host messages.
package com.wreckpark.host;

public interface HostHandler {
    void onMessage(String message);
}
