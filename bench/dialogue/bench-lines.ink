// Endless lines and choice sets for the presenter benchmarks.
-> DONE

=== lines ===
- (top)
Ayush: The truck is here, the driver is impatient, and the statue's crown is made of glass and glitter.
Mrs. Roy: Three knots, then the mango leaf, then the marigold. Not like shoelaces, Laura.
Laura: Three knots, mango leaf, marigold. Got it.
-> top

=== choices ===
- (ask)
Mr. De: Which demon did Ma Durga defeat? The winner gets extra payesh.
+ [Mahishasura] -> ask
+ [Ravana] -> ask
+ [The traffic on the Bypass] -> ask
+ [Nobody, she was on holiday] -> ask
