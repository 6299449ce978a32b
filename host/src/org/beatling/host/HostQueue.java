package org.beatling.host;

import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * Callbacks into the game wait here until the launcher drains the queue on the render thread,
 * once per frame. The game's handlers switch scenes and open dialogs, so they must never run on
 * a worker thread or in the middle of a call the game is making into the host.
 */
public final class HostQueue {
    private static final ConcurrentLinkedQueue<Runnable> QUEUE = new ConcurrentLinkedQueue<>();

    private HostQueue() {}

    /** Queues a callback; any thread may post. */
    public static void post(Runnable callback) {
        QUEUE.add(callback);
    }

    /**
     * Runs, in order, the callbacks that were queued when the drain began; those they post wait
     * for the next frame. Answers how many ran. A callback that throws is logged and skipped.
     */
    public static int drain() {
        int pending = QUEUE.size();
        int ran = 0;
        for (int i = 0; i < pending; ++i) {
            Runnable next = QUEUE.poll();
            if (next == null) break;
            try {
                next.run();
            } catch (Throwable error) {
                HostLog.error("HostQueue", "callback failed: " + error);
            }
            ++ran;
        }
        return ran;
    }

    /** How many callbacks wait. */
    public static int pending() {
        return QUEUE.size();
    }
}
