// An ad object of a network, made by the game for one placement id. `handle` names the game's
// own ad object in the events it answers with.
package com.wreckpark.ads;

public abstract class Ad {
    protected final int handle;
    protected final String placementId;
    protected boolean loaded;
    protected boolean disposed;

    protected Ad(int handle, String placementId) {
        this.handle = handle;
        this.placementId = placementId;
    }

    protected abstract AdNetwork network();

    protected boolean hasMedia() {
        return false;
    }

    public void load() {
        loaded = false;
        network().answerLoad(handle, placementId, hasMedia());
    }

    public void dispose() {
        disposed = true;
    }

    public boolean isDisposed() {
        return disposed;
    }
}
