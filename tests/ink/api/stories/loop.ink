// Diverts round and round without ever printing.
Before.
-> spin
=== spin ===
-> spin
