// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.view;

import android.graphics.Insets;

public class DisplayCutout {
    private final Insets safe;
    public DisplayCutout(Insets safeInsets) { safe = safeInsets; }
    public int getSafeInsetTop() { return safe.top; }
    public int getSafeInsetRight() { return safe.right; }
    public int getSafeInsetBottom() { return safe.bottom; }
    public int getSafeInsetLeft() { return safe.left; }
}
