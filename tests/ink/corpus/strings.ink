// String evaluation: strings built from text and logic, compared, tested for substrings and printed.
VAR who = "Durga"
VAR count = 10
~ temp title = "Ma " + who
{title} has {count} arms.
~ temp built = "{who} with {count} arms"
Built: {built}.
~ temp seq = "{&one|two}"
Sequence in a string: {seq}.
Compare: {title == "Ma Durga"} {title != who}.
Contains: {title ? "Dur"} {title ? "Kali"} {title !? "Kali"}.
Empty: "{""}" {"" == ""}.
Number text: {"" + 3.5} {"x" + count * 2}.
{ who:
- "Durga": Switch on a string.
- else: Not matched.
}
Quoted: "{who}" and 'single' quotes, escapes \{ braces \}, a hash \# and a slash \\.
-> END
