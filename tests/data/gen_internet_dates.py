#!/usr/bin/env python3
# Writes internet_dates.tsv: internet dates as email.utils reads them, and
# the same moments written back in America/New_York. Each row: the date as
# given, its seconds since 1970 (email.utils.parsedate_to_datetime), and the
# moment written by email.utils.format_datetime in New York time with the
# day unpadded (the engine writes "%#d"). Run: python3 gen_internet_dates.py > internet_dates.tsv
import email.utils
from datetime import datetime
from zoneinfo import ZoneInfo

ZONE = ZoneInfo("America/New_York")
GIVEN = [
    "Sun, 20 Dec 2026 10:00:00 +0100",
    "Sun, 20 Dec 2026 09:05:30 +0000",
    "Thu, 29 Feb 2024 23:59:59 -0800",
    "Mon, 1 Jan 2024 00:00:00 +0000",
    "Sun, 10 Mar 2024 06:59:59 +0000",
    "Sun, 10 Mar 2024 07:00:00 +0000",
    "Sun, 3 Nov 2024 05:30:00 +0000",
    "Sun, 3 Nov 2024 06:30:00 +0000",
    "Fri, 31 Dec 1999 23:59:59 +0530",
    "Tue, 1 Mar 2100 12:00:00 -0330",
    "Thu, 1 Jan 1970 00:00:00 +0000",
    "Wed, 31 Dec 1969 23:00:00 -0100",
    "Sat, 15 Jul 2006 18:30:45 +1400",
    "Mon, 28 Feb 2000 12:00:00 -1200",
]
for given in GIVEN:
    moment = email.utils.parsedate_to_datetime(given)
    seconds = int(moment.timestamp())
    local = email.utils.format_datetime(datetime.fromtimestamp(seconds, ZONE))
    weekday, rest = local.split(", ", 1)
    day, rest = rest.split(" ", 1)
    print("%s\t%d\t%s, %d %s" % (given, seconds, weekday, int(day), rest))
