// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.util;
public class Log {
    public static int i(String tag, String msg) { return 0; }
    public static int w(String tag, String msg, Throwable t) { return 0; }
}
