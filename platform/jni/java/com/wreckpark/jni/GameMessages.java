// The engine's message-to-object call: runs `method` with `argument` on the scene object named
// `object`. Callable from any thread; the game queues the call and runs it on its main thread in
// its next frame, in the order the calls were made.
package com.wreckpark.jni;

public final class GameMessages {
    private GameMessages() {}

    public static native void sendMessage(String object, String method, String argument);
}
