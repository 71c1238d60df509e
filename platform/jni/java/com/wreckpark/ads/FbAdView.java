// The "fb" network's banner view of a given height.
package com.wreckpark.ads;

public class FbAdView extends Ad {
    private final int height;

    public FbAdView(int handle, String placementId, int height) {
        super(handle, placementId);
        this.height = height;
    }

    @Override
    protected AdNetwork network() {
        return AdNetwork.fb;
    }

    public int height() {
        return height;
    }
}
