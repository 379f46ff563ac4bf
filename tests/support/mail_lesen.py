#!/usr/bin/env python3
# Reads a received message with Python's own mail parser and prints what a reader sees: the
# headers decoded, the text, and each attachment's name, type, size and SHA-256.
import email, email.policy, hashlib, sys

with open(sys.argv[1], "rb") as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
for kopf in ("From", "To", "Cc", "Bcc", "Subject"):
    if m[kopf] is not None:
        print("%s: %s" % (kopf, m[kopf]))
text = m.get_body(preferencelist=("plain",))
print("Text: " + (text.get_content().replace("\r\n", "\n").replace("\n", "\\n") if text else "(keiner)"))
print("Text-Kodierung: " + (text["Content-Transfer-Encoding"] if text else ""))
for teil in m.iter_attachments():
    inhalt = teil.get_content() if teil.get_content_maintype() != "text" else teil.get_payload(decode=True)
    if isinstance(inhalt, str):
        inhalt = inhalt.encode()
    print("Anhang: %s %s %d %s" % (teil.get_filename(), teil.get_content_type(), len(inhalt), hashlib.sha256(inhalt).hexdigest()))
