// The desktop stand-ins' rule of which loads fill: "fail" (none), "fill" (all) or
// "fill:ID[,ID...]" (only the listed placement ids; "startapp" stands for the StartApp network).
// An empty placement id never fills.
package com.wreckpark.ads;

import java.util.Arrays;
import java.util.List;

public final class FillRule {
    public static final String startApp = "startapp";

    private final boolean all;
    private final List<String> ids;

    private FillRule(boolean all, List<String> ids) {
        this.all = all;
        this.ids = ids;
    }

    public static FillRule parse(String text) {
        if (text.equals("fail"))
            return new FillRule(false, List.of());
        if (text.equals("fill"))
            return new FillRule(true, List.of());
        String listed = "fill:";
        if (!text.startsWith(listed) || text.length() == listed.length())
            throw new IllegalArgumentException("ads must be fail, fill or fill:ID[,ID...], got \"" + text + "\"");
        List<String> ids = Arrays.asList(text.substring(listed.length()).split(",", -1));
        if (ids.contains(""))
            throw new IllegalArgumentException("ads: empty placement id in \"" + text + "\"");
        return new FillRule(false, ids);
    }

    public boolean fills(String placementId) {
        return !placementId.isEmpty() && (all || ids.contains(placementId));
    }
}
