; Every character of the table, $20-$6F, in four lines of twenty.
        INCLUDE "text.inc"

calls   LDA   #$7F
        JSR   intensity
        LDU   #lines
        JSR   Print_List
        JSR   record              ; slot 0
        RTS

lines   FCB   $60,$90
        FCC   | !"#$%&'()*+,-./0123|
        FCB   $80
        FCB   $40,$90
        FCC   "456789:;<=>?@ABCDEFG"
        FCB   $80
        FCB   $20,$90
        FCC   "HIJKLMNOPQRSTUVWXYZ["
        FCB   $80
        FCB   $E0,$90
        FCB   $5C,$5D,$5E,$5F,$60,$61,$62,$63,$64,$65,$66,$67,$68,$69,$6A,$6B,$6C,$6D,$6E,$6F
        FCB   $80
        FCB   0
