-- Sample client: the bank fees of the last quarter are shown as due once more, so that the
-- preview of the standing bookings has rows to post.
UPDATE Dauerbuchungen SET [Status] = False WHERE [VorlagenNr] = 6 AND [Monat] >= 10;
