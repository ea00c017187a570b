// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.view;

import android.graphics.Insets;

public class WindowInsets {
    public static final class Type {
        public static int systemBars() { return 1; }
        public static int displayCutout() { return 2; }
    }

    private final Insets bars;
    private final DisplayCutout cutout;

    /** For the test: what the system bars and the cutout cover. */
    public WindowInsets(Insets bars, Insets cutout) {
        this.bars = bars;
        this.cutout = new DisplayCutout(cutout);
    }

    public Insets getInsets(int typeMask) {
        Insets none = Insets.of(0, 0, 0, 0);
        Insets b = (typeMask & Type.systemBars()) != 0 ? bars : none;
        Insets c = (typeMask & Type.displayCutout()) != 0
                ? Insets.of(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                        cutout.getSafeInsetRight(), cutout.getSafeInsetBottom())
                : none;
        return Insets.max(b, c);
    }
    public int getSystemWindowInsetTop() { return bars.top; }
    public int getSystemWindowInsetRight() { return bars.right; }
    public int getSystemWindowInsetBottom() { return bars.bottom; }
    public int getSystemWindowInsetLeft() { return bars.left; }
    public DisplayCutout getDisplayCutout() { return cutout; }
}
