package com.game.common;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.SocketTimeoutException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/**
 * The phone's picture downloads: the platform's HTTP client (HttpURLConnection, with the
 * platform's certificate store for https) under the rules the desktop's libcurl downloader
 * keeps, because the addresses come from ad networks: http and https only, redirects too (each
 * one checked, at most maxRedirects), the body's size counted while it arrives, a connect
 * time-out, a time-out for the whole transfer and one for a transfer slower than
 * lowSpeedBytesPerSecond for lowSpeedSeconds. The native downloader decodes the bytes under the
 * same picture limits as on the desktop.
 *
 * <p>Called from the native downloader's worker threads; abort() may come from any thread.
 */
public final class ImageFetcher {
    // The order of the native FetchError values.
    public static final int NONE = 0, REFUSED = 1, HTTP_STATUS = 2, TIMED_OUT = 3, TOO_LARGE = 4,
                            TOO_MANY_REDIRECTS = 5, NETWORK = 6;

    /** The end of a transfer; body only when error is NONE. */
    public static final class Result {
        public final int error;
        public final int status;  // the last HTTP status seen, 0 when none
        public final String reason;
        public final byte[] body;

        Result(int error, int status, String reason, byte[] body) {
            this.error = error;
            this.status = status;
            this.reason = reason;
            this.body = body;
        }
    }

    private static final class Transfer {
        volatile HttpURLConnection connection;
        volatile boolean aborted;
        volatile boolean expired;
    }

    private static final Map<Long, Transfer> transfers = new ConcurrentHashMap<>();
    // Ends a transfer at its deadline even when it is blocked in a read.
    private static final ScheduledExecutorService watchdog = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "grimby-fetch-watchdog");
        t.setDaemon(true);
        return t;
    });

    private ImageFetcher() {}

    /** Why the address is refused before any connection, or null when it may be fetched. */
    public static String refusal(String url, int maxLength) {
        if (url == null || url.isEmpty()) return "empty address";
        if (url.length() > maxLength) return "address longer than " + maxLength + " characters";
        for (int i = 0; i < url.length(); ++i) {
            final char c = url.charAt(i);
            if (c <= 0x20 || c == 0x7f) return "address contains a space or control character";
        }
        final String lower = url.toLowerCase(Locale.ROOT);
        if (!lower.startsWith("http://") && !lower.startsWith("https://")) return "only http and https addresses are fetched";
        try {
            final URI u = new URI(url);
            if (u.getHost() == null || u.getHost().isEmpty()) return "address without a host";
        } catch (URISyntaxException e) {
            return "malformed address";
        }
        return null;
    }

    /** Stops the transfer of that token if it is under way; it ends as a network failure. */
    public static void abort(long token) {
        Transfer t = transfers.get(token);
        if (t == null) return;
        t.aborted = true;
        HttpURLConnection c = t.connection;
        if (c != null) c.disconnect();
    }

    public static Result fetch(long token, String url, int maxBytes, int maxRedirects, int connectTimeoutMs,
                               int totalTimeoutMs, int lowSpeedBytesPerSecond, int lowSpeedSeconds, int maxAddressLength) {
        final String refused = refusal(url, maxAddressLength);
        if (refused != null) return new Result(REFUSED, 0, refused, null);
        final Transfer t = new Transfer();
        transfers.put(token, t);
        final long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(totalTimeoutMs);
        final ScheduledFuture<?> alarm = watchdog.schedule(() -> {
            t.expired = true;
            HttpURLConnection c = t.connection;
            if (c != null) c.disconnect();
        }, totalTimeoutMs, TimeUnit.MILLISECONDS);
        int status = 0;
        try {
            URL current = new URL(url);
            for (int redirects = 0;; ++redirects) {
                final HttpURLConnection c = (HttpURLConnection) current.openConnection();
                t.connection = c;
                if (t.aborted || t.expired) c.disconnect();
                final long left = TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime());
                if (left <= 0) return new Result(TIMED_OUT, status, "transfer took longer than " + totalTimeoutMs + " ms", null);
                c.setInstanceFollowRedirects(false);  // each hop is checked here
                c.setConnectTimeout((int) Math.max(1, Math.min(connectTimeoutMs, left)));
                // No byte for the whole low-speed window is slower than any limit.
                c.setReadTimeout(Math.max(1, lowSpeedSeconds) * 1000);
                c.setUseCaches(false);
                c.setRequestProperty("User-Agent", "Grimby");
                try {
                    status = c.getResponseCode();
                    if (status >= 300 && status < 400) {
                        final String location = c.getHeaderField("Location");
                        c.disconnect();
                        if (location == null) return new Result(HTTP_STATUS, status, "HTTP " + status, null);
                        if (redirects >= maxRedirects)
                            return new Result(TOO_MANY_REDIRECTS, status, "more than " + maxRedirects + " redirects", null);
                        final URL next;
                        try {
                            next = new URL(current, location);
                        } catch (MalformedURLException e) {
                            return new Result(REFUSED, status, "redirect to a malformed address", null);
                        }
                        final String why = refusal(next.toString(), maxAddressLength);
                        if (why != null) return new Result(REFUSED, status, "redirect refused: " + why, null);
                        current = next;
                        continue;
                    }
                    if (status < 200 || status >= 300) return new Result(HTTP_STATUS, status, "HTTP " + status, null);
                    final long declared = c.getContentLengthLong();
                    if (declared > maxBytes) return new Result(TOO_LARGE, status, "body over " + maxBytes + " bytes", null);
                    return read(c, status, maxBytes, deadline, totalTimeoutMs, lowSpeedBytesPerSecond, lowSpeedSeconds);
                } finally {
                    c.disconnect();
                }
            }
        } catch (SocketTimeoutException e) {
            return new Result(TIMED_OUT, status, "timed out: " + e.getMessage(), null);
        } catch (IOException | RuntimeException e) {
            if (t.expired) return new Result(TIMED_OUT, status, "transfer took longer than " + totalTimeoutMs + " ms", null);
            if (t.aborted) return new Result(NETWORK, status, "abandoned", null);
            return new Result(NETWORK, status, e.toString(), null);
        } finally {
            alarm.cancel(false);
            transfers.remove(token);
        }
    }

    private static Result read(HttpURLConnection c, int status, int maxBytes, long deadline, int totalTimeoutMs,
                               int lowSpeedBytesPerSecond, int lowSpeedSeconds) throws IOException {
        final ByteArrayOutputStream body = new ByteArrayOutputStream();
        final byte[] buffer = new byte[16 * 1024];
        final long window = TimeUnit.SECONDS.toNanos(Math.max(1, lowSpeedSeconds));
        long windowStart = System.nanoTime(), windowBytes = 0;
        try (InputStream in = c.getInputStream()) {
            for (int n; (n = in.read(buffer)) >= 0; ) {
                // Counted here, as it arrives: a declared length can be absent or a lie.
                if (n > maxBytes - body.size()) return new Result(TOO_LARGE, status, "body over " + maxBytes + " bytes", null);
                body.write(buffer, 0, n);
                final long now = System.nanoTime();
                if (now - deadline > 0)
                    return new Result(TIMED_OUT, status, "transfer took longer than " + totalTimeoutMs + " ms", null);
                windowBytes += n;
                if (now - windowStart >= window) {
                    if (windowBytes < (long) lowSpeedBytesPerSecond * Math.max(1, lowSpeedSeconds))
                        return new Result(TIMED_OUT, status, "slower than " + lowSpeedBytesPerSecond + " bytes/s", null);
                    windowStart = now;
                    windowBytes = 0;
                }
            }
        }
        return new Result(NONE, status, "", body.toByteArray());
    }
}
