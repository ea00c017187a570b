// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.view;

public class View {
    public static final int SYSTEM_UI_FLAG_LOW_PROFILE = 0x1;
    public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x2;
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 0x4;
    public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x100;
    public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x200;
    public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x400;
    public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x1000;

    public interface OnApplyWindowInsetsListener {
        WindowInsets onApplyWindowInsets(View v, WindowInsets insets);
    }

    private OnApplyWindowInsetsListener insetsListener;
    private int systemUi;

    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) {
        insetsListener = listener;
    }
    public WindowInsets onApplyWindowInsets(WindowInsets insets) { return insets; }
    /** As the system does when the view is laid out or its insets change. */
    public WindowInsets dispatchApplyWindowInsets(WindowInsets insets) {
        return insetsListener != null ? insetsListener.onApplyWindowInsets(this, insets)
                                      : onApplyWindowInsets(insets);
    }
    public void setSystemUiVisibility(int visibility) { systemUi = visibility; }
    public int getSystemUiVisibility() { return systemUi; }
}
