# The peer of the mailing benchmarks: Python's smtplib sends the merged messages our program wrote
# (JSON lines of recipient, subject and body) to the SMTP server of the run, after reading them all;
# prints the seconds from the connection to the last message.
#   smtplib_send.py <port> <user> <password> <merged.jsonl>
import json, smtplib, sys, time
from email.message import EmailMessage
port, user, password, merged = sys.argv[1:5]
messages = []
with open(merged, encoding="utf-8") as f:
    for line in f:
        m = json.loads(line)
        message = EmailMessage()
        message["From"] = "Survey Team <surveys@example.com>"
        message["To"] = m["to"]
        message["Subject"] = m["subject"]
        message.set_content(m["body"].replace("\r\n", "\n"))
        messages.append(message)
start = time.perf_counter()
smtp = smtplib.SMTP("127.0.0.1", int(port))
smtp.login(user, password)
for message in messages:
    smtp.send_message(message)
smtp.quit()
print("%.6f" % (time.perf_counter() - start))
