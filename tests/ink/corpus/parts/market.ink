// Included by includes.ink; not a story on its own.
VAR stall_count = 4
=== market ===
The market has {stall_count} stalls selling {ware(2)}.
* [Buy] You buy {ware(1)}.
* [Browse] You browse the {ware(3)}.
- -> END
=== function ware(i) ===
{ i:
- 1: ~ return "sweets"
- 2: ~ return "bangles"
- else: ~ return "books"
}
