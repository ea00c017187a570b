// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.media;

public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_FAILED = 0;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    private OnAudioFocusChangeListener holder;

    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
        holder = l;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }
    public int abandonAudioFocus(OnAudioFocusChangeListener l) {
        if (holder == l) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }
    /** For the test: the system moves the focus, as a call coming in or ending does. */
    public boolean changeFocus(int focusChange) {
        if (holder == null) return false;
        holder.onAudioFocusChange(focusChange);
        return true;
    }
}
