// The host helper the game creates by name and tells about buttons, panels, scenes and reward
// requests. What happens to a message is up to the handler the application installs.
package com.android.boot.faker;

import com.wreckpark.host.HostHandler;

public class AndroidHelper {
    private static volatile HostHandler handler;

    // The activity installs its handler before the game starts; null drops every message.
    public static void setHandler(HostHandler newHandler) {
        handler = newHandler;
    }

    public static HostHandler handler() {
        return handler;
    }

    public AndroidHelper() {}

    // Called by the game on its main thread, once per host message.
    public void invoke(String message) {
        HostHandler current = handler;
        if (current != null)
            current.onMessage(message);
    }
}
